// Button: a tappable rectangle. A press fires when a finger that went down on the button lifts
// over the same button, while the button is interactable and active in the scene; then the
// press actions bound in the scene run in order, then the listeners added at run time. Taps
// come through the event system from the input feed, like every finger.
//
// A button takes no finger that went down before the button was shown: the second tap of a
// double tap that opened a dialog does not press what the dialog put under it.
//
// Looks: normal, pressed (a finger that went down on it is held over it) or disabled (not
// interactable). The image on the same object is tinted with the look's colour and shows the
// look's sprite when one is set.
// Depends on: core (Action), Sprite, RectTransform.
#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/platform/Screen.h"

#include <functional>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

namespace engine {

enum class ButtonLook { Normal, Pressed, Disabled };

class Button : public Component {
public:
    bool interactable = true;
    std::vector<Action> onClick; // bound in the scene: "@path#Class.Operation"
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Sprite pressedSprite; // none: the image keeps its sprite
    Sprite disabledSprite;

    // Adds a run-time press listener; it stays for the button's life or until it is removed by
    // the number this returns (0 for an empty listener, which is not added).
    using ListenerId = unsigned;
    ListenerId AddListener(std::function<void()> listener);
    void RemoveListener(ListenerId id);
    void RemoveAllListeners();
    size_t listenerCount() const { return listeners_.size(); }

    ButtonLook look() const;
    glm::vec4 tint() const;
    // The sprite of the current look, or null when the image keeps its own.
    const Sprite* lookSprite() const;
    Rect ScreenRect() const;
    // Can be pressed now: interactable, enabled and active in the scene.
    bool pressable() const { return interactable && isActiveAndEnabled(); }

    void OnEnable() override;
    void OnDisable() override { pressed_ = false; }

private:
    friend class EventSystem;
    // Runs the press actions and listeners; an error in one is reported and the rest still run.
    void Fire();

    std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
    ListenerId lastListener_ = 0;
    bool pressed_ = false; // a finger that went down on it is held over it
    long shownAt_ = 0;     // Input::samples() when it last became active in the scene
};

} // namespace engine
