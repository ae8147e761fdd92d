#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
// A long stall (a debugger, a dragged window) must not turn into a burst of catch-up steps.
constexpr float kMaxFrameSeconds = 1.0f / 3.0f;
} // namespace

int Time::BeginFrame(float unscaledSeconds) {
    ++frameCount_;
    unscaledDelta_ = std::max(0.0f, unscaledSeconds);
    unscaledTime_ += unscaledDelta_;
    deltaTime_ = std::min(unscaledDelta_, kMaxFrameSeconds) * timeScale_;
    time_ += deltaTime_;
    if (timeScale_ <= 0.0f || fixedDelta_ <= 0.0f) return 0;
    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    // A tiny tolerance keeps 0.02 s frames from drifting into 0 or 2 steps through rounding.
    while (fixedAccumulator_ + 1e-7 >= fixedDelta_) {
        fixedAccumulator_ -= fixedDelta_;
        ++steps;
    }
    return steps;
}

void Time::Reset() {
    deltaTime_ = 0.0f;
    unscaledDelta_ = 0.0f;
    time_ = 0.0;
    unscaledTime_ = 0.0;
    timeScale_ = 1.0f;
    fixedDelta_ = 0.02f;
    fixedAccumulator_ = 0.0;
    frameCount_ = 0;
}

} // namespace engine
