#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <optional>

namespace engine {
namespace {

bool TakesTaps(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get()); image && image->raycastTarget)
            return true;
        if (const auto* text = dynamic_cast<const Text*>(c.get()); text && text->raycastTarget)
            return true;
        if (dynamic_cast<const Button*>(c.get())) return true;
        // A finger going down between a scroll rect's children still drags it.
        if (dynamic_cast<const ScrollRect*>(c.get())) return true;
    }
    return false;
}

Button* EnabledButton(const GameObject& object) {
    for (Button* b : object.GetComponents<Button>())
        if (b->enabled()) return b;
    return nullptr;
}

// Under the point as the player sees it: inside its rectangle and not cut away by a viewport.
bool Under(const GameObject& object, glm::vec2 point) {
    if (!RectContains(RectTransform::ScreenRectOf(object), point)) return false;
    const std::optional<Rect> clip = ScrollRect::ClipOf(object);
    return !clip || (clip->width > 0.0f && clip->height > 0.0f && RectContains(*clip, point));
}

Button* ButtonFrom(const GameObject* hit) {
    for (const GameObject* o = hit; o; o = o->parent()) {
        if (Button* b = EnabledButton(*o)) return b->pressable() ? b : nullptr;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

} // namespace

GameObject* EventSystem::RaycastTopmost(const World& world, glm::vec2 point) {
    const std::vector<Canvas*> canvases = Canvas::Ordered(world);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const std::vector<GameObject*> elements = (*c)->Elements();
        for (auto e = elements.rbegin(); e != elements.rend(); ++e)
            if (TakesTaps(**e) && Under(**e, point)) return *e;
    }
    return nullptr;
}

Button* EventSystem::ButtonAt(const World& world, glm::vec2 point) {
    return ButtonFrom(RaycastTopmost(world, point));
}

EventSystem::Press* EventSystem::Find(int fingerId) {
    for (Press& p : presses_)
        if (p.fingerId == fingerId) return &p;
    return nullptr;
}

Button* EventSystem::PressedBy(int fingerId) const {
    for (const Press& p : presses_)
        if (p.fingerId == fingerId) return p.button.Get();
    return nullptr;
}

void EventSystem::Began(const World& world, const Touch& touch) {
    const int fingerId = touch.fingerId;
    const glm::vec2 point = touch.position;
    std::erase_if(presses_, [fingerId](const Press& p) { return p.fingerId == fingerId; });
    const GameObject* hit = RaycastTopmost(world, point);
    Button* button = ButtonFrom(hit);
    // Shown after the finger went down (the sample that shows it came later): not what it aimed at.
    if (button && touch.fedAt < button->shownAt_) button = nullptr;
    presses_.push_back(Press{fingerId, Ref<Button>(button),
                             Ref<ScrollRect>(hit ? ScrollRect::Around(*hit) : nullptr), point,
                             point, false});
}

void EventSystem::Moved(int fingerId, glm::vec2 point) {
    Press* press = Find(fingerId);
    if (!press) return;
    ScrollRect* scroll = press->scroll.Get();
    if (!scroll || !scroll->isActiveAndEnabled()) return;
    if (!press->dragging) {
        if (glm::length(point - press->start) < ScrollRect::DragThreshold()) return;
        // Past the threshold the finger scrolls: what it went down on is not pressed, and the
        // content follows from where the finger went down, so the first motion is not lost.
        press->dragging = true;
        if (Button* b = press->button.Get()) b->pressed_ = false;
        press->button = Ref<Button>();
    }
    scroll->Scroll(point - press->last);
    press->last = point;
}

void EventSystem::Lifted(const World& world, int fingerId, glm::vec2 point, bool canceled) {
    Press* press = Find(fingerId);
    if (!press) return;
    if (press->dragging && !canceled) Moved(fingerId, point); // the last stretch of the drag
    const Ref<Button> pressed = press->button;
    std::erase_if(presses_, [fingerId](const Press& p) { return p.fingerId == fingerId; });
    Button* button = pressed.Get();
    if (canceled || !button || !button->pressable()) return;
    if (ButtonAt(world, point) == button) button->Fire();
}

void EventSystem::BeginFrame() {
    World* world = World::Current();
    if (!world) return;
    for (const Press& p : presses_)
        if (Button* b = p.button.Get()) b->pressed_ = false;

    // Copied: a press action may feed input, which only changes the next frame's list anyway.
    // The raw list: a full-screen advert that holds the input still takes its own taps.
    const std::vector<Touch> touches = Input::uiTouches();
    for (const Touch& t : touches) {
        switch (t.phase) {
        case TouchPhase::Began:
            Began(*world, t);
            break;
        case TouchPhase::Ended:
            Lifted(*world, t.fingerId, t.position, false);
            break;
        case TouchPhase::Canceled:
            Lifted(*world, t.fingerId, t.position, true);
            break;
        case TouchPhase::Moved:
            Moved(t.fingerId, t.position);
            break;
        case TouchPhase::Stationary:
            break;
        }
    }

    // Pressed look: the finger that went down on a button is still over it.
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        Button* b = PressedBy(t.fingerId);
        if (b && b->pressable() && ButtonAt(*world, t.position) == b) b->pressed_ = true;
    }
    // Fingers the input no longer knows (a reset) hold nothing.
    std::erase_if(presses_, [&](const Press& p) {
        return std::none_of(touches.begin(), touches.end(),
                            [&](const Touch& t) { return t.fingerId == p.fingerId; });
    });
}

void EventSystem::SceneUnloading() {
    presses_.clear();
}

} // namespace engine
