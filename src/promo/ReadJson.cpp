/*
 * Builds the grid of promotion tiles from the shared catalogue text. Start parses the text, has
 * SetGridToScreenSize work out the sizes, then makes each tile, sizes it with SizeTile, and gives
 * it a title through TitleForTile and a press through AddListener. A second pass copies the
 * pictures from the holders that JsonStoreImg has made. The helpers throw when a scene part is
 * missing, and the one catch in Start turns that into a log line.
 */
#include "promo/ReadJson.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/LogText.h"
#include "engine/platform/Screen.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "menus/ScreenSwitch.h"
#include "promo/JsonLoading.h"
#include "promo/PromoLink.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace game {
namespace {

// Never returns null: a missing child throws with both names in the message, so callers use the
// result unchecked. Callers must run under Start's catch.
engine::GameObject& Child(engine::GameObject& parent, const char* name) {
    engine::GameObject* child = parent.FindChild(name);
    if (!child) throw std::runtime_error("\"" + parent.name() + "\" has no child \"" + name + "\"");
    return *child;
}

// The same rule for components; `what` serves only as the wording of the error.
template <class T> T& Part(engine::GameObject& object, const char* what) {
    T* t = object.GetComponent<T>();
    if (!t) throw std::runtime_error("\"" + object.name() + "\" has no " + what);
    return *t;
}

// "Panel" -> "Grid" of the dialog; the panel may sit in the dialog's safe-area frame.
engine::GameObject& Grid(engine::GameObject& dialog) {
    engine::GameObject* panel = screens::FindBelow(dialog, "Panel");
    if (!panel) throw std::runtime_error("\"" + dialog.name() + "\" has no \"Panel\"");
    return Child(*panel, "Grid");
}

} // namespace

void ReadJson::Start() {
    JsonTxt = JsonLoading::steJSON;
    try {
        itemdata = engine::JsonNode::Parse(JsonTxt);
        // Must come before the tiles are made: SizeTile and TitleForTile work from the buttonSize_
        // and textSize_ it stores.
        SetGridToScreenSize();
        const engine::JsonNode entries = itemdata["frontlink"];
        const size_t count = entries.Count();
        totalDatafromJSON = static_cast<int>(count);
        bt.assign(count, engine::Ref<engine::GameObject>());
        STRUTL.assign(count, "");
        engine::GameObject& grid = Grid(gameObject());
        for (size_t index = 0; index < count; ++index) {
            engine::GameObject* tile = engine::Instantiate(btnd, &grid);
            if (!tile) throw std::runtime_error("the tile template could not be made");
            bt[index] = tile;
            tile->transform().SetLocalScale(glm::vec3(1.0f));
            // Sizes the tile before its title is set, because this also scales the label's font
            // size, and the title is measured at that size.
            SizeTile(*tile);
            const size_t positions = entries[0].Count();
            for (size_t p = 0; p < positions; ++p) {
                const engine::JsonNode value = entries[index][p];
                if (p == 1) {
                    auto& label = Part<engine::Text>(Child(*tile, "Text"), "label");
                    label.text =
                        TitleForTile(value.Text(), textSize_.x, label.fontSize, label.bold);
                } else if (p == 2)
                    AddListener(Part<engine::Button>(Child(*tile, "Button"), "button"),
                                value.Text());
            }
        }
        engine::GameObject* store = gameObject().parent();
        // The pictures have a pass of their own, so a missing holder costs no tile its title or
        // link. If the holder of entry 3 is not there, tiles 0 to 2 have their pictures and the
        // later ones keep the template's image.
        for (size_t index = 0; index < count; ++index) {
            engine::GameObject* holder = store ? store->GetChild(index + 1) : nullptr;
            if (!holder)
                throw std::runtime_error("no picture holder for entry " + std::to_string(index));
            auto& picture = Part<engine::SpriteRenderer>(*holder, "sprite renderer");
            Part<engine::Image>(Child(*bt[index], "Button"), "image").sprite = picture.sprite;
        }
    } catch (const std::exception& e) {
        engine::Log::Line("Error : " + engine::EscapeForLog(e.what()));
    }
}

namespace {

// Writes each code point in one to four bytes, the first byte telling the length and each later
// one carrying six bits: U+00E9 becomes C3 A9 and U+2026 becomes E2 80 A6. It does not check its
// input; TitleForTile has already dropped surrogates and values above U+10FFFF through Hidden.
std::string EncodeUtf8(const std::vector<uint32_t>& codepoints) {
    std::string out;
    for (uint32_t c : codepoints) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Characters a title never shows: C0 and C1 controls, DEL, line and paragraph separators, and
// the marks that embed, override or isolate the direction of text.
bool Hidden(uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
           c == 0x200F || c == 0xFEFF || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF;
}

} // namespace

std::string ReadJson::TitleForTile(std::string_view title, float width, int fontSize, bool bold) {
    std::vector<uint32_t> shown;
    // Hidden characters are removed, not replaced by a space: "A", a line break and "B" give "AB".
    for (uint32_t c : engine::DecodeUtf8(title))
        if (!Hidden(c)) shown.push_back(c);
    constexpr uint32_t kEllipsis = 0x2026;
    engine::FontFace* face = engine::FontFace::Get(bold);
    const auto fits = [&](const std::vector<uint32_t>& text) {
        // The limit counts code points, the ellipsis included. Without a font face or a positive
        // width it is the only test.
        if (text.size() > kLongestTitle) return false;
        return !face || width <= 0.0f ||
               face->Measure(EncodeUtf8(text), static_cast<float>(fontSize)) <= width;
    };
    if (fits(shown)) return EncodeUtf8(shown);
    // Each round drops at least one character, so the loop ends. A title of 41 characters loses
    // two: 40 plus the ellipsis is still over the limit of 40, 39 plus the ellipsis fits.
    while (!shown.empty()) {
        shown.pop_back();
        // Spaces before the cut go too, so "Red Car" shortens to "Red…" and not to "Red …".
        while (!shown.empty() && shown.back() == ' ')
            shown.pop_back();
        std::vector<uint32_t> cut = shown;
        cut.push_back(kEllipsis);
        if (fits(cut)) return EncodeUtf8(cut);
    }
    // Nothing fitted, not even the ellipsis alone; it is returned all the same, so the label is
    // not left blank.
    return EncodeUtf8({kEllipsis});
}

void ReadJson::SetGridToScreenSize() {
    const int w = engine::Screen::width();
    const float wf = static_cast<float>(w);
    // At a width of 1080 the button is 180 by 180, the title 180 by 72, the cell 216 by 270 and
    // the spacing 36. Button and title together take 252 of the cell's 270, which leaves room
    // between them and the next row.
    glm::vec2 button(static_cast<float>(w / 6), wf / 6.0f);
    glm::vec2 text(static_cast<float>(w / 6), (wf / 6.0f) / 2.5f);
    glm::vec2 cell(static_cast<float>(w / 5), wf * 0.25f);
    glm::vec2 spacing(static_cast<float>(w / 30), static_cast<float>(w / 30));
    // On a wide screen tiles sized from its width outgrow the grid's window: they shrink, all
    // alike, until three stand in a row and a whole row, titles and all, fits its height.
    engine::GameObject& grid = Grid(gameObject());
    if (engine::GameObject* window = grid.parent()) {
        const engine::Rect room = engine::RectTransform::ScreenRectOf(*window);
        const float across = 3.0f * cell.x + 2.0f * spacing.x;
        float fit = 1.0f;
        // With those sizes a row is 3 * 216 + 2 * 36 = 720 across, so a window 600 wide gives a
        // fit of about 0.83. A window without a width or height is passed over, since it would
        // shrink the tiles to nothing.
        if (room.width > 0.0f && across > room.width) fit = room.width / across;
        // Tests the height already reduced by the first fit, so a replacement is always the
        // smaller of the two: 270 * 0.83 is 225, and a window 180 high lowers the fit to 180 /
        // 270, about 0.67.
        if (room.height > 0.0f && cell.y * fit > room.height) fit = room.height / cell.y;
        button *= fit;
        text *= fit;
        cell *= fit;
        spacing *= fit;
    }
    buttonSize_ = button;
    textSize_ = text;
    auto& layout = Part<engine::GridLayoutGroup>(grid, "grid layout");
    // Rounding down keeps whole numbers without letting the row outgrow the room just fitted.
    layout.cellSize = glm::vec2(std::floor(cell.x), std::floor(cell.y));
    layout.spacing = glm::vec2(std::floor(spacing.x), std::floor(spacing.y));
}

void ReadJson::SizeTile(engine::GameObject& tile) const {
    Part<engine::RectTransform>(Child(tile, "Button"), "rectangle").sizeDelta = buttonSize_;
    engine::GameObject& label = Child(tile, "Text");
    auto& box = Part<engine::RectTransform>(label, "rectangle");
    // The title keeps the template's proportion to its box, so that it grows and shrinks with
    // the tile instead of staying one size on every screen.
    if (auto* text = label.GetComponent<engine::Text>(); text && box.sizeDelta.y > 0.0f)
        text->fontSize =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize) *
                                                     textSize_.y / box.sizeDelta.y)));
    // Set last, because the font scaling above needs the template's own box height: a font of 30
    // in a box 60 high becomes 36 when the title is 72 high.
    box.sizeDelta = textSize_;
}

void ReadJson::AddListener(engine::Button& button, const std::string& value) {
    // The link is captured by copy, as the reference passed in does not last until the press.
    button.AddListener([this, value] { OnClick_Buttons(value); });
}

void ReadJson::OnClick_Buttons(const std::string& app_BundleId) {
    OpenPromoLink(app_BundleId);
}

void ReadJson::Register() {
    engine::ClassRegistry::Register<ReadJson>("ReadJson").Field("btnd", &ReadJson::btnd);
}

} // namespace game
