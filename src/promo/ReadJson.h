// ReadJson: the more-apps grid on the exit dialog (child 0 of "CanvMoreApps"). The first time
// the dialog runs it makes one tile per catalogue entry from the template `btnd`, in catalogue
// order, sized from the screen width: the title below, a press that opens the entry's link, and
// the entry's picture from the picture store (child i + 1 of "CanvMoreApps" for entry i). Built
// once per life of the dialog; a failure is logged and leaves what was made.
// Depends on: JsonLoading, PromoLink, menus (ScreenSwitch), engine core, assets (Template), engine
// net (JsonNode), ui.
#pragma once

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/JsonNode.h"

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
}

namespace game {

class ReadJson : public engine::Behaviour {
public:
    std::string JsonTxt;       // the catalogue text that was parsed
    engine::JsonNode itemdata; // the parsed catalogue
    engine::Template btnd;     // the tile: a child "Button" (button and image), a child "Text"
    std::vector<std::string> STRUTL;                 // one place per entry; stays empty
    std::vector<engine::Ref<engine::GameObject>> bt; // the tiles, in entry order
    int totalDatafromJSON = 0;                       // number of catalogue entries

    void Start() override;
    // Opens the given address (the platform's open-address operation, through OpenPromoLink).
    void OnClick_Buttons(const std::string& app_BundleId);

    static void Register();

    // A catalogue title as a tile shows it: control characters (and the invisible marks that
    // reorder or break text) dropped, bytes that are not UTF-8 shown as U+FFFD, and a title wider
    // than `width` at `fontSize` (or longer than kLongestTitle characters) cut to end in "…".
    static std::string TitleForTile(std::string_view title, float width, int fontSize, bool bold);
    static constexpr size_t kLongestTitle = 40;

private:
    void SetGridToScreenSize();
    void AddListener(engine::Button& button, const std::string& value);
    void SizeTile(engine::GameObject& tile) const;

    // The tile sizes of the last SetGridToScreenSize; a template is shared read-only data, so
    // every copy takes them as it is made.
    glm::vec2 buttonSize_{0.0f};
    glm::vec2 textSize_{0.0f};
};

} // namespace game
