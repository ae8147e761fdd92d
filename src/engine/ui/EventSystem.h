// EventSystem: hands this frame's touches to the user interface, right after input is sampled.
// A touch that begins goes to the topmost thing under it across the canvases (higher sort order
// first, then later in draw order): an image or label that takes taps, or a button's rectangle.
// From there the first enabled button on that object or its parents is the one pressed; if it
// is not interactable, or there is none, the touch presses nothing, so an image over a button
// shields it. The press fires when that finger lifts over the same button (see Button). Touches
// stay in the raw touch list for the game to read as well. A finger that went down inside a
// scroll rect and moves past the drag threshold scrolls it instead, and presses nothing.
// Depends on: Engine (System), Input, Canvas, RectTransform, Image, Text, Button, ScrollRect.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/input/Input.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Button;
class GameObject;
class ScrollRect;
class World;

class EventSystem : public System {
public:
    void BeginFrame() override;
    void SceneUnloading() override;

    // The topmost object under a screen point (pixels, bottom-left origin) that takes taps.
    static GameObject* RaycastTopmost(const World& world, glm::vec2 point);
    // The button a touch beginning at `point` would press, or null (nothing there, blocked,
    // or not interactable).
    static Button* ButtonAt(const World& world, glm::vec2 point);

    // The button held down by a finger now, or null.
    Button* PressedBy(int fingerId) const;

private:
    struct Press {
        int fingerId;
        Ref<Button> button;     // null: the finger went down on nothing pressable, or is dragging
        Ref<ScrollRect> scroll; // the scroll rect it went down in, or null
        glm::vec2 start{0.0f}, last{0.0f};
        bool dragging = false;
    };
    void Began(const World& world, const Touch& touch);
    void Moved(int fingerId, glm::vec2 point);
    void Lifted(const World& world, int fingerId, glm::vec2 point, bool canceled);
    Press* Find(int fingerId);

    std::vector<Press> presses_;
};

} // namespace engine
