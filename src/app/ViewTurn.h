// ViewTurn: the touch-turned view's arithmetic. TouchScreenMove turns the view by dx * 200 / W
// degrees of yaw for a drag of dx pixels, and by -dy * 90 / H degrees of pitch for dy pixels,
// measured from where the finger went down; here is that arithmetic forwards (where a drag
// leaves the view) and inverted (the drag that turns the view to given angles).
// Depends on: engine core (Transform), ui (EventSystem, to keep drags off buttons),
// TouchScreenMove's constants.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class World;
} // namespace engine

namespace app {

// The touch-turned view's angles, degrees: yaw (positive turns right), pitch (positive looks
// down), as TouchScreenMove keeps them in xAngle and yAngle.
struct ViewAngles {
    float yaw = 0.0f;
    float pitch = 0.0f;
};

// The view's forward direction at `a`, and the angles that look along a direction.
glm::vec3 ForwardOf(ViewAngles a);
ViewAngles AnglesOf(const glm::vec3& direction);
bool WithinLimits(ViewAngles a);
ViewAngles ClampToLimits(ViewAngles a);
// The turn from `have` to `want`, the yaw taken the short way round, and its size in degrees.
ViewAngles Difference(ViewAngles want, ViewAngles have);
float TurnSize(ViewAngles d);

struct DragPlan {
    glm::vec2 from{0.0f}, to{0.0f};
};
// The drag that turns the view from `current` towards `target` (held within the view's limits)
// on a width x height screen. It lies inside the screen and above its bottom quarter (where a
// finger does not turn the view), and starts and ends off buttons when `world` is given and
// there is room. A turn too large for one drag is cut short: plan again from where it ends.
DragPlan PlanTurn(ViewAngles current, ViewAngles target, int width, int height,
                  const engine::World* world = nullptr);
// Where a drag leaves the view (TouchScreenMove's arithmetic, forwards); `atTouch` is the view
// when the finger went down.
ViewAngles AnglesAfterDrag(ViewAngles atTouch, glm::vec2 from, glm::vec2 to, int width, int height);

} // namespace app
