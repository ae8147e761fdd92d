// Windowed: the frame loop of a run that draws — in a desktop window, or offscreen when there is
// no display or when a headless run saves screenshots. The platform's event pump
// (engine/platform/EventPump.h) feeds input (mouse = finger, Escape = back key), toggles
// fullscreen on F11; here F12 saves a screenshot and closing the window quits. Frame time comes
// from the wall clock (clamped), except in offscreen screenshot runs, which step --fixed-dt per
// frame so that the saved frames fall on the asked-for times. Depends on: engine (RenderSystem,
// Input, Time, EventPump), Options.
#pragma once

#include "app/Options.h"

#include <functional>
#include <string>

namespace engine {
class Engine;
class RenderSystem;
} // namespace engine

namespace app {

// Opens the window (or the offscreen surface) of the engine's render system. False, with the
// reason in `error`, when no GL ES 3.0 context can be made.
bool OpenWindow(engine::RenderSystem& renderer, const Options& options, std::string& error);

// Runs frames until the engine is asked to quit, the window closes, --frames / --seconds are
// reached or, in a screenshot run, the last asked-for frame was saved. Returns the exit status.
int RunWindowed(engine::Engine& engine, engine::RenderSystem& renderer, const Options& options);

// The same, one frame per call of the function returned: false once the run is over. The
// engine, the renderer and the options must outlive it.
std::function<bool()> WindowedFrames(engine::Engine& engine, engine::RenderSystem& renderer,
                                     const Options& options);

// The file name of a saved frame: "shot-2.5.png" for 2.5 seconds.
std::string ShotFileName(double seconds);

} // namespace app
