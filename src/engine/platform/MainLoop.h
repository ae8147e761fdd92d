// MainLoop: who owns the frame loop. On the desktop the program does (a plain loop until the
// frame function says stop); in a browser the page does, calling one frame per animation frame
// and returning to the browser in between, so everything a frame uses lives on the heap.
// One implementation per platform: MainLoop.cpp (desktop), MainLoopWeb.cpp (emscripten).
// Depends on: nothing.
#pragma once

#include <functional>

namespace engine {

// Calls `frame` until it returns false, then returns `finish()`: the run's exit status. In a
// browser this returns to the page at once (it never returns to the caller): frames follow the
// page's animation frames and the process ends with `finish()`'s status after the last one.
int RunMainLoop(std::function<bool()> frame, std::function<int()> finish);

// True where RunMainLoop never returns to its caller (the web build).
bool MainLoopOwnedByPage();

} // namespace engine
