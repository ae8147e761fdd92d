#include "engine/core/Time.h"

#include "engine/core/Context.h"

#include <algorithm>

namespace engine {

namespace {
// A long stall (a debugger, a dragged window) must not turn into a burst of catch-up steps.
constexpr float kMaxFrameSeconds = 1.0f / 3.0f;

struct Clock {
    float deltaTime = 0.0f;
    float unscaledDelta = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    float fixedDelta = 0.02f;
    double fixedAccumulator = 0.0;
    int64_t frameCount = 0;
};

Clock& TheClock() {
    return Context::Current().Get<Clock>();
}
} // namespace

float Time::deltaTime() {
    return TheClock().deltaTime;
}
float Time::unscaledDeltaTime() {
    return TheClock().unscaledDelta;
}
float Time::time() {
    return static_cast<float>(TheClock().time);
}
double Time::Now() {
    return TheClock().time;
}
float Time::unscaledTime() {
    return static_cast<float>(TheClock().unscaledTime);
}
double Time::UnscaledNow() {
    return TheClock().unscaledTime;
}
float Time::timeScale() {
    return TheClock().timeScale;
}
void Time::SetTimeScale(float scale) {
    TheClock().timeScale = scale < 0.0f ? 0.0f : scale;
}
float Time::fixedDeltaTime() {
    return TheClock().fixedDelta;
}
void Time::SetFixedDeltaTime(float seconds) {
    TheClock().fixedDelta = seconds;
}
int64_t Time::frameCount() {
    return TheClock().frameCount;
}

int Time::BeginFrame(float unscaledSeconds) {
    Clock& c = TheClock();
    ++c.frameCount;
    c.unscaledDelta = std::max(0.0f, unscaledSeconds);
    c.unscaledTime += c.unscaledDelta;
    c.deltaTime = std::min(c.unscaledDelta, kMaxFrameSeconds) * c.timeScale;
    c.time += c.deltaTime;
    if (c.timeScale <= 0.0f || c.fixedDelta <= 0.0f) return 0;
    c.fixedAccumulator += c.deltaTime;
    int steps = 0;
    // A tiny tolerance keeps 0.02 s frames from drifting into 0 or 2 steps through rounding.
    while (c.fixedAccumulator + 1e-7 >= c.fixedDelta) {
        c.fixedAccumulator -= c.fixedDelta;
        ++steps;
    }
    return steps;
}

} // namespace engine
