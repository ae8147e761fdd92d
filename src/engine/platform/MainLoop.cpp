/*
 * Runs frames back to back on the caller's stack, then returns the finish status.
 */
#include "engine/platform/MainLoop.h"

namespace engine {

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish();
}

bool MainLoopOwnedByPage() {
    return false;
}

} // namespace engine
