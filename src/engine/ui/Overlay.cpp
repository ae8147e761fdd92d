/*
 * Queues valid textures as draw commands, keeping the given rectangle beside a bottom-left-origin
 * copy.
 */
#include "engine/ui/Overlay.h"

namespace engine {

void GUI::DrawTexture(const Rect& r, const Texture& texture) {
    if (!texture.valid()) return;
    // On a 720-pixel-high screen, y 10 and height 100 give 610.
    const float bottom = static_cast<float>(Screen::height()) - r.y - r.height;
    commands_.push_back(GuiCommand{r, Rect{r.x, bottom, r.width, r.height}, texture});
}

} // namespace engine
