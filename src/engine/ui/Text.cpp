/*
 * Takes the label's rectangle and font scale from RectTransform at each call; only the vertical
 * unit affects the font size.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect Text::ScreenRect() const {
    return RectTransform::ScreenRectOf(gameObject());
}

float Text::pixelFontSize() const {
    return static_cast<float>(fontSize) * RectTransform::Resolve(gameObject()).unit.y;
}

} // namespace engine
