#include "engine/platform/MainLoop.h"

#include <emscripten.h>

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct Frames {
    std::function<bool()> frame;
    std::function<int()> finish;
    bool shown = false;
};

// The page learns when the game's first frame is on the canvas (its loading bar ends there).
EM_JS(void, FirstFrameShown, (), {
    if (Module["onFirstFrame"]) Module["onFirstFrame"]();
});

void OneFrame(void* arg) {
    auto* frames = static_cast<Frames*>(arg);
    const bool more = frames->frame();
    if (!frames->shown) {
        frames->shown = true;
        FirstFrameShown();
    }
    if (more) return;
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
