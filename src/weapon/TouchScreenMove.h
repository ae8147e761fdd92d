// TouchScreenMove: turns the player's view by dragging one finger. The turn follows the finger's
// whole displacement since it touched down (so dragging back returns the view), within yaw
// -70..70 and pitch -26..20 degrees; a full screen width turns 200 degrees and a full height
// tilts 90. A finger moving in the bottom quarter of the screen never turns the view. It runs
// after every other per-frame step, every frame, also while the game is paused, and overwrites
// its object's world rotation.
// Depends on: engine core, input, platform (Screen); GameLoader (the stored setting).
#pragma once

#include "engine/core/Component.h"
#include "progress/GameLoader.h"

#include <glm/glm.hpp>

namespace game {

class TouchScreenMove : public engine::Behaviour {
public:
    glm::vec3 firstpoint{0.0f};  // screen pixels where the current touch began; z stays 0
    glm::vec3 secondpoint{0.0f}; // latest accepted position of the moving touch; z stays 0
    float xAngle = 0.0f;         // yaw, degrees, -70..70
    float yAngle = 0.0f;         // pitch, degrees, -26..20 (negative looks up)
    float xAngTemp = 0.0f;       // yaw when the current touch began
    float yAngTemp = 0.0f;       // pitch when the current touch began

    static constexpr float kYawLimit = 70.0f;
    static constexpr float kPitchUp = -26.0f;
    static constexpr float kPitchDown = 20.0f;
    static constexpr float kYawPerWidth = -200.0f;   // degrees per screen width of drag
    static constexpr float kPitchPerHeight = -90.0f; // degrees per screen height of drag

    // The stored PPINPUT_TOGGLE, read at the game start (GameLoader): 1 turns the view the other
    // way on both axes; otherwise (0, the default) the drag arithmetic above holds exactly.
    static inline bool& invertDrag = GameLoader::invertDrag;

    void Start() override;
    void LateUpdate() override;

    static void ResetShared() { invertDrag = false; }
    static void Register();
};

} // namespace game
