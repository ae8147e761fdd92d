// Image: a sprite (or a plain colour when it has none) stretched over its object's rectangle.
// A button on the same object tints it and may swap its sprite (see Button).
// Depends on: Sprite, RectTransform.
#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/platform/Screen.h"

#include <glm/glm.hpp>

namespace engine {

class Image : public Component {
public:
    Sprite sprite;         // none: a rectangle of plain colour
    glm::vec4 color{1.0f}; // RGBA 0..1, multiplies the sprite
    // Takes taps: buttons below it are not reached where it lies.
    bool raycastTarget = true;

    Rect ScreenRect() const;
    // What to draw now: the colour times a button's tint, and the button's sprite for its look
    // when it has one for it.
    glm::vec4 drawColor() const;
    const Sprite& drawSprite() const;
};

} // namespace engine
