/*
 * Turns OnGUI draw calls into a command list held by the current context, so each context keeps
 * its own.
 */
#include "engine/ui/Overlay.h"

#include "engine/core/Context.h"

namespace engine {
namespace {
struct OverlayCommands {
    std::vector<GuiCommand> list;
};

std::vector<GuiCommand>& List() {
    return Context::Current().Get<OverlayCommands>().list;
}
} // namespace

void GUI::DrawTexture(const Rect& r, const Texture& texture) {
    if (!texture.valid()) return;
    // Flips y: top 20, height 100 on a 720-pixel screen gives 600.
    const float bottom = static_cast<float>(Screen::height()) - r.y - r.height;
    List().push_back(GuiCommand{r, Rect{r.x, bottom, r.width, r.height}, texture});
}

const std::vector<GuiCommand>& GUI::Commands() {
    return List();
}

void GUI::Clear() {
    List().clear();
}

} // namespace engine
