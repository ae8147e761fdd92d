/*
 * Converts between view angles, directions and finger drags. Planning a turn holds the target
 * within the limits, inverts the drag arithmetic to get a length in pixels, then looks for a place
 * on the screen where a drag of that length fits and its ends are clear.
 */
#include "app/ViewTurn.h"

#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "weapon/TouchScreenMove.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace app {
namespace {

using game::TouchScreenMove;

constexpr float kDegrees = 57.29577951308232f;

// Brings an angle into the range above -180 up to and including 180: 350 becomes -10, and -180
// becomes 180.
float WrapDegrees(float d) {
    while (d > 180.0f)
        d -= 360.0f;
    while (d <= -180.0f)
        d += 360.0f;
    return d;
}

} // namespace

ViewAngles Difference(ViewAngles want, ViewAngles have) {
    // From yaw 170 to -170 the raw difference is -340, which wraps to a right turn of 20. Pitch is
    // limited rather than circular, so it is not wrapped.
    return {WrapDegrees(want.yaw - have.yaw), want.pitch - have.pitch};
}

float TurnSize(ViewAngles d) {
    return std::hypot(d.yaw, d.pitch);
}

glm::vec3 ForwardOf(ViewAngles a) {
    return engine::Transform::FromEuler(glm::vec3(a.pitch, a.yaw, 0.0f)) * glm::vec3(0, 0, 1);
}

ViewAngles AnglesOf(const glm::vec3& direction) {
    const float length = glm::length(direction);
    // A zero vector has no direction and would divide by zero; it gives yaw 0 and pitch 0.
    if (length <= 0.0f) return {};
    const glm::vec3 d = direction / length;
    // Rounding can push d.y just past 1, where asin gives NaN, hence the clamp. The minus makes
    // looking down positive.
    return {std::atan2(d.x, d.z) * kDegrees, -std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kDegrees};
}

bool WithinLimits(ViewAngles a) {
    return a.yaw >= -TouchScreenMove::kYawLimit && a.yaw <= TouchScreenMove::kYawLimit &&
           a.pitch >= TouchScreenMove::kPitchUp && a.pitch <= TouchScreenMove::kPitchDown;
}

ViewAngles ClampToLimits(ViewAngles a) {
    return {std::clamp(a.yaw, -TouchScreenMove::kYawLimit, TouchScreenMove::kYawLimit),
            std::clamp(a.pitch, TouchScreenMove::kPitchUp, TouchScreenMove::kPitchDown)};
}

ViewAngles AnglesAfterDrag(ViewAngles atTouch, glm::vec2 from, glm::vec2 to, int width,
                           int height) {
    const ViewAngles turned{atTouch.yaw + (from.x - to.x) * TouchScreenMove::kYawPerWidth /
                                              static_cast<float>(width),
                            atTouch.pitch + (to.y - from.y) * TouchScreenMove::kPitchPerHeight /
                                                static_cast<float>(height)};
    // Clamped once, on the final sum: only the drag's two ends count, not the path between them.
    return ClampToLimits(turned);
}

DragPlan PlanTurn(ViewAngles current, ViewAngles target, int width, int height,
                  const engine::World* world) {
    target = ClampToLimits(target);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // A finger at or below a quarter of the height does not turn the view.
    const float margin = 2.0f;
    const float left = margin, right = w - margin;
    // The division is in whole pixels: a height of 1080 gives 270, so bottom is 272.
    const float bottom = static_cast<float>(height / 4) + margin, top = h - margin;

    // TouchScreenMove: yaw = yaw0 + (x0 - x) * kYawPerWidth / W, pitch = pitch0 + (y - y0) *
    // kPitchPerHeight / H, so the drag for a turn is its inverse.
    const ViewAngles turn = Difference(target, current);
    float dx = -turn.yaw * w / TouchScreenMove::kYawPerWidth;
    float dy = turn.pitch * h / TouchScreenMove::kPitchPerHeight;
    // Each axis is cut on its own, so a shortened drag may also change the turn's direction.
    dx = std::clamp(dx, -(right - left), right - left);
    dy = std::clamp(dy, -(top - bottom), top - bottom);

    // The range of starts that keeps both ends inside. At width 1000, dx = -100 allows x from 102
    // to 998; a drag of the full span leaves a single start.
    const float xLo = left - std::min(0.0f, dx), xHi = right - std::max(0.0f, dx);
    const float yLo = bottom - std::min(0.0f, dy), yHi = top - std::max(0.0f, dy);
    auto at = [&](float fx, float fy) {
        DragPlan p;
        p.from = {xLo + (xHi - xLo) * fx, yLo + (yHi - yLo) * fy};
        p.to = p.from + glm::vec2(dx, dy);
        return p;
    };
    const DragPlan centred = at(0.5f, 0.5f);
    if (!world) return centred;

    // Off every button where there is room (a drag that starts and ends on one button presses
    // it), and off anything that takes taps if possible.
    std::vector<std::pair<float, DragPlan>> candidates;
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 6; ++j) {
            const float fx = static_cast<float>(i) / 8.0f, fy = static_cast<float>(j) / 6.0f;
            candidates.emplace_back(std::hypot(fx - 0.5f, fy - 0.5f), at(fx, fy));
        }
    // Nearest the middle first, measured in fractions of the free range rather than pixels; ties
    // keep grid order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The strict pass tries every candidate before the looser one begins, so a distant spot clear
    // of everything beats a central one that is only off buttons.
    for (const bool strict : {true, false})
        for (const auto& [distance, plan] : candidates) {
            const bool clear = strict ? !engine::EventSystem::RaycastTopmost(*world, plan.from) &&
                                            !engine::EventSystem::RaycastTopmost(*world, plan.to)
                                      : !engine::EventSystem::ButtonAt(*world, plan.from) &&
                                            !engine::EventSystem::ButtonAt(*world, plan.to);
            if (clear) return plan;
        }
    return centred;
}

} // namespace app
