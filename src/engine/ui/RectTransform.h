// RectTransform: the rectangle of a user-interface object, laid out inside its parent's
// rectangle. Values are layout units (screen pixels times the canvas's scale factor); resolved
// rectangles are screen pixels with the origin at the bottom-left corner.
//
//   anchorMin / anchorMax  corners of the anchor box, 0..1 across the parent's rectangle
//   pivot                  0..1 across this rectangle; what anchoredPosition places and
//                          what the object's scale shrinks towards
//   anchoredPosition       pivot's offset from the anchor box's pivot point
//   sizeDelta              size beyond the anchor box (the size itself for point anchors)
//
// The parent's rectangle is the nearest ancestor's: a canvas covers the whole screen, an object
// without a RectTransform fills its parent, and a child of a grid layout takes its cell. The
// object's local scale (x, y) applies too, to it and all below it; rotation is not used.
// Depends on: core, Screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Screen.h"

#include <glm/glm.hpp>

namespace engine {

class GameObject;

bool RectContains(const Rect& rect, glm::vec2 point);

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // The rectangle on the screen, in pixels from the bottom-left corner.
    Rect ScreenRect() const;
    // The rectangle's size in layout units.
    glm::vec2 size() const;

    struct Resolved {
        Rect rect;      // screen pixels, bottom-left origin
        glm::vec2 unit; // pixels per layout unit for what lies below this object
    };
    // The rectangle of any object, with or without a RectTransform (see above).
    static Resolved Resolve(const GameObject& object);
    static Rect ScreenRectOf(const GameObject& object) { return Resolve(object).rect; }
};

} // namespace engine
