#include "engine/platform/MainLoop.h"

#include <emscripten.h>

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct Frames {
    std::function<bool()> frame;
    std::function<int()> finish;
};

void OneFrame(void* arg) {
    auto* frames = static_cast<Frames*>(arg);
    if (frames->frame()) return;
    emscripten_cancel_main_loop();
    const int status = frames->finish();
    delete frames;
    std::fflush(nullptr);
    emscripten_force_exit(status);
}

} // namespace

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
    auto* frames = new Frames{std::move(frame), std::move(finish)};
    // 0 frames a second: the browser's animation frames; true: control goes back to the page
    // here, and nothing after this call runs.
    emscripten_set_main_loop_arg(OneFrame, frames, 0, true);
    return 0;
}

bool MainLoopOwnedByPage() {
    return true;
}

} // namespace engine
