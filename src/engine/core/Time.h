// Time: game time for the frame. Scaled time stops while the time scale is 0; frames, input and
// unscaled time go on. Physics runs in fixed steps taken from scaled time. The clock is the
// current engine's (see Context.h): a new engine starts at 0.
// Depends on: Context.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime();         // scaled seconds this frame
    static float unscaledDeltaTime(); // wall or fixed frame seconds
    static float time();              // scaled seconds since start
    static double Now();              // the same, full precision
    static float unscaledTime();
    static double UnscaledNow(); // the same, full precision
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime(); // seconds per physics step
    static void SetFixedDeltaTime(float seconds);
    static int64_t frameCount();

    // Frame loop: begins a frame of `unscaledSeconds` and returns how many fixed steps to run.
    static int BeginFrame(float unscaledSeconds);
};

} // namespace engine
