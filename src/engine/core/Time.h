// Time: game time for the frame. Scaled time stops while the time scale is 0; frames, input and
// unscaled time go on. Physics runs in fixed steps taken from scaled time.
// Depends on: nothing.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime() { return deltaTime_; }             // scaled seconds this frame
    static float unscaledDeltaTime() { return unscaledDelta_; } // wall or fixed frame seconds
    static float time() { return static_cast<float>(time_); }   // scaled seconds since start
    static double Now() { return time_; }                       // the same, full precision
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double UnscaledNow() { return unscaledTime_; } // the same, full precision
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    static float fixedDeltaTime() { return fixedDelta_; } // seconds per physics step
    static void SetFixedDeltaTime(float seconds) { fixedDelta_ = seconds; }
    static int64_t frameCount() { return frameCount_; }

    // Frame loop: begins a frame of `unscaledSeconds` and returns how many fixed steps to run.
    static int BeginFrame(float unscaledSeconds);
    // Back to the state at program start (tests, world teardown).
    static void Reset();

private:
    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDelta_ = 0.0f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline float timeScale_ = 1.0f;
    static inline float fixedDelta_ = 0.02f;
    static inline double fixedAccumulator_ = 0.0;
    static inline int64_t frameCount_ = 0;
};

} // namespace engine
