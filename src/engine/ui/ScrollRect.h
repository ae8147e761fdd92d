// ScrollRect: a window onto content larger than itself. Its own rectangle is the viewport: what
// lies below it is drawn only inside that rectangle and takes taps only there. Its first child
// with a rectangle is the content, moved by a finger dragged across the viewport (the event
// system hands it the drag); the content never moves further than to bring its last row or
// column of children to the viewport's edge, and not at all when they fit. A finger that moves
// past the drag threshold scrolls and presses nothing; one that does not is a tap as anywhere.
// While the content does not fit, a thin bar along the viewport's right (or bottom) edge tells
// how much there is and where the window stands in it.
// Depends on: RectTransform, Screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Screen.h"

#include <glm/glm.hpp>
#include <optional>

namespace engine {

class GameObject;
class RectTransform;

class ScrollRect : public Component {
public:
    bool horizontal = false;
    bool vertical = true;
    bool scrollbar = true; // shown while the content does not fit
    glm::vec4 scrollbarColor{1.0f, 1.0f, 1.0f, 0.55f};

    // The content: the first child with a rectangle, or null.
    RectTransform* content() const;
    // The viewport on the screen (pixels, bottom-left origin).
    Rect viewport() const;
    // How far the content may still move, in pixels: x left / right, y down / up (>= 0).
    struct Room {
        float left = 0, right = 0, down = 0, up = 0;
    };
    Room room() const;
    // The scroll bar's track and thumb on the screen, or none when it shows nothing (turned off,
    // or the content fits).
    struct Bar {
        Rect track, thumb;
    };
    std::optional<Bar> bar() const;
    // Moves the content with a finger's motion (pixels), as far as the content allows.
    void Scroll(glm::vec2 pixels);

    // A finger this many pixels from where it went down is dragging, not tapping.
    static float DragThreshold();
    // The screen rectangle the object is drawn and tapped within: the overlap of the viewports
    // of every enabled scroll rect above it (and on it), or none when nothing clips it.
    static std::optional<Rect> ClipOf(const GameObject& object);
    // The nearest enabled scroll rect on the object or above it, or null.
    static ScrollRect* Around(const GameObject& object);
};

// The overlap of two rectangles; empty (zero size) when they do not meet.
Rect Intersect(const Rect& a, const Rect& b);

} // namespace engine
