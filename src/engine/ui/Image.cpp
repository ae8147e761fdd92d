/*
 * Picks the colour and sprite to draw by asking an enabled button on the same object at each call,
 * so the image's own values are never overwritten.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect Image::ScreenRect() const {
    return RectTransform::ScreenRectOf(gameObject());
}

glm::vec4 Image::drawColor() const {
    const Button* button = gameObject().GetComponent<Button>();
    if (!button || !button->enabled()) return color;
    // Multiplied per component, alpha included, so a see-through tint fades the image.
    return color * button->tint();
}

const Sprite& Image::drawSprite() const {
    const Button* button = gameObject().GetComponent<Button>();
    if (!button || !button->enabled()) return sprite;
    if (const Sprite* s = button->lookSprite()) return *s;
    return sprite;
}

} // namespace engine
