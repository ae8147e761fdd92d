/*
 * Dragging is worked out from a snapshot: when touch 0 begins, its position and the current angles
 * are stored, and each later move computes the angles afresh from that snapshot. Nothing is added
 * up from frame to frame, so frames that are skipped lose no movement. Start sets both angles and
 * the rotation to zero together, which keeps them in step.
 */
#include "weapon/TouchScreenMove.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

float Clamp(float value, float low, float high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

} // namespace

void TouchScreenMove::Start() {
    xAngle = 0.0f;
    yAngle = 0.0f;
    transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void TouchScreenMove::LateUpdate() {
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch& touch = engine::Input::GetTouch(0);

    // The snapshot is taken before the bottom-quarter test, so a drag that begins low and moves up
    // counts from where it began.
    if (touch.phase == engine::TouchPhase::Began) {
        firstpoint = glm::vec3(touch.position.x, touch.position.y, 0.0f);
        xAngTemp = xAngle;
        yAngTemp = yAngle;
    }

    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    const float bottomQuarter = static_cast<float>(height / 4);
    if (touch.phase != engine::TouchPhase::Moved || !(touch.position.y > bottomQuarter)) return;

    secondpoint = glm::vec3(touch.position.x, touch.position.y, 0.0f);
    // The player's inverted-drag setting flips the drag itself, so the limits hold either way.
    const glm::vec3 drag = invertDrag ? firstpoint - secondpoint : secondpoint - firstpoint;
    // With a width of 1000, a drag of 100 pixels to the right gives -100 * -200 / 1000 = +20
    // degrees. Only the result is clamped: from 60 that makes 80, held at 70, and the finger must
    // come back more than 50 pixels before the view turns.
    xAngle =
        Clamp(xAngTemp + -drag.x * kYawPerWidth / static_cast<float>(width), -kYawLimit, kYawLimit);
    yAngle = Clamp(yAngTemp + drag.y * kPitchPerHeight / static_cast<float>(height), kPitchUp,
                   kPitchDown);
    transform().SetEulerAngles(glm::vec3(yAngle, xAngle, 0.0f));
}

void TouchScreenMove::Register() {
    engine::ClassRegistry::Register<TouchScreenMove>("Touch_ScreenMove");
}

} // namespace game
