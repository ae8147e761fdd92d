/*
 * Holds a button's state and runs its press actions. EventSystem sets pressed_ and calls Fire;
 * look() combines pressed_ with interactable, and both tint() and lookSprite() follow from it.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

#include <exception>

namespace engine {
namespace {

template <class Fn> void Guarded(const std::string& button, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Warn(logtag::kUi, "press action of \"" + button + "\" failed: " + e.what());
    } catch (...) {
        Log::Warn(logtag::kUi, "press action of \"" + button + "\" failed");
    }
}

} // namespace

void Button::OnEnable() {
    // EventSystem compares this with the touch's fedAt: shown at sample 12, the button refuses a
    // finger fed at 11 and accepts one fed at 12.
    shownAt_ = Input::samples();
}

Button::ListenerId Button::AddListener(std::function<void()> listener) {
    if (!listener) return 0;
    // Counting up first makes the first number 1, keeping 0 for refused listeners. Removal does
    // not reset the counter, so an old number does not hit a newer listener.
    listeners_.emplace_back(++lastListener_, std::move(listener));
    return lastListener_;
}

void Button::RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Button::RemoveAllListeners() {
    listeners_.clear();
}

ButtonLook Button::look() const {
    // Disabled wins over pressed, even while a finger is held.
    if (!interactable) return ButtonLook::Disabled;
    return pressed_ ? ButtonLook::Pressed : ButtonLook::Normal;
}

glm::vec4 Button::tint() const {
    switch (look()) {
    case ButtonLook::Pressed:
        return pressedColor;
    case ButtonLook::Disabled:
        return disabledColor;
    case ButtonLook::Normal:
        break;
    }
    return normalColor;
}

const Sprite* Button::lookSprite() const {
    switch (look()) {
    case ButtonLook::Pressed:
        return pressedSprite.valid() ? &pressedSprite : nullptr;
    case ButtonLook::Disabled:
        return disabledSprite.valid() ? &disabledSprite : nullptr;
    case ButtonLook::Normal:
        break;
    }
    return nullptr;
}

Rect Button::ScreenRect() const {
    return RectTransform::ScreenRectOf(gameObject());
}

void Button::Fire() {
    // Copies: an action may add listeners, or remove this very button.
    const std::string button = name();
    const std::vector<Action> actions = onClick;
    // A listener removed by an earlier action still runs for this press, and one added now waits
    // for the next.
    const auto listeners = listeners_;
    for (const Action& a : actions)
        Guarded(button, [&] { a.Fire(); });
    for (const auto& l : listeners)
        Guarded(button, [&] { l.second(); });
}

} // namespace engine
