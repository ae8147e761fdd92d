// Text: a label drawn in its object's rectangle.
// Depends on: RectTransform, Alignment.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Alignment.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

class Text : public Component {
public:
    std::string text;
    int fontSize = 14;                             // layout units (pixels at scale factor 1)
    glm::vec4 color{0.196f, 0.196f, 0.196f, 1.0f}; // RGBA 0..1
    Alignment alignment = Alignment::UpperLeft;
    bool bold = false;
    // Labels let taps through to what lies below them unless this is set.
    bool raycastTarget = false;

    Rect ScreenRect() const;
    // The font size in screen pixels (scaled with the canvas and the objects' scales).
    float pixelFontSize() const;
};

} // namespace engine
