// A layer that covers the whole screen: only a plain opaque rectangle over all of it counts, what
// it hides is left out of the first frame and prepared (drawn with nothing showing) after it,
// and the picture is the same as when everything is drawn, when covered and once uncovered.
#include "RenderFixture.h"

#include "engine/assets/Sprite.h"
#include "engine/core/World.h"
#include "engine/render/internal/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace rendertest {
namespace {

// A lit box and a sky behind a menu picture, under a panel with a label on a canvas above.
std::string CoveredScene(const std::string& panelCanvas = R"("sort_order": 5)") {
    return R"({"scene": "Test", "objects": [
      { "name": "Main Camera",
        "components": [ { "type": "Camera", "background": [0, 0, 0, 1] },
                        { "type": "Skybox", "material": { "shader": "sky" } } ] },
      { "name": "Sun", "transform": { "rotation": [40, 35, 0] }, "components": [ { "type": "Light" } ] },
      { "name": "Box", "transform": { "position": [0.5, 0, 5] },
        "components": [ { "type": "MeshRenderer", "mesh": "box", "material": { "color": [0.8, 0.3, 0.2] } } ] },
      { "name": "Menu", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Picture", "components": [
          { "type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [0, 0], "pivot": [0, 0],
            "anchored_position": [40, 40], "size_delta": [300, 200] }, { "type": "Image" } ] } ] },
      { "name": "Loading", "components": [ { "type": "Canvas", )" +
           panelCanvas + R"( } ], "children": [
        { "name": "Window", "components": [
          { "type": "RectTransform", "size_delta": [1280, 720] }, { "type": "ScrollRect" } ], "children": [
          { "name": "Panel", "components": [
            { "type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0] },
            { "type": "Image", "color": [0.1, 0.2, 0.3, 1] } ] } ] },
        { "name": "Label", "components": [
          { "type": "RectTransform", "size_delta": [600, 100] },
          { "type": "Text", "text": "LOADING", "font_size": 60, "color": [1, 1, 1, 1] } ] } ] } ] })";
}

class CoverTest : public RenderFixture {
public:
    engine::GameObject* Find(const char* path) { return h_->Find(path); }
    engine::GameObject* Panel() { return Find("Loading/Window/Panel"); }
    engine::Image* PanelImage() { return Panel()->GetComponent<engine::Image>(); }

protected:
    void Load(const std::string& scene = CoveredScene()) {
        ASSERT_TRUE(h_->LoadText(scene));
        // The menu's picture is a picture: it does not hide anything itself.
        h_->Find("Picture")->GetComponent<engine::Image>()->sprite = engine::Sprite::Whole(
            engine::Texture::FromPixels(2, 2, std::vector<uint8_t>(16, 200)), 1.0f);
    }
    const engine::GameObject* Cover() {
        return engine::UiRenderer::Plan(h_->world(), kWidth, kHeight).cover;
    }
};

TEST_F(CoverTest, OnlyAPlainOpaqueRectangleOverTheWholeScreenCovers) {
    struct Case {
        const char* what;
        std::function<void(CoverTest&)> change;
        bool covers;
    };
    const Case cases[] = {
        {"as loaded", [](CoverTest&) {}, true},
        {"a touch translucent", [](CoverTest& t) { t.PanelImage()->color.a = 0.98f; }, false},
        {"a pixel short of the right edge",
         [](CoverTest& t) {
             t.Panel()->GetComponent<engine::RectTransform>()->sizeDelta = {-3.0f, 0.0f};
         },
         false},
        {"a picture",
         [](CoverTest& t) {
             t.PanelImage()->sprite = engine::Sprite::Whole(
                 engine::Texture::FromPixels(1, 1, {255, 255, 255, 255}), 1.0f);
         },
         false},
        {"its image switched off", [](CoverTest& t) { t.PanelImage()->SetEnabled(false); }, false},
        {"its canvas switched off", [](CoverTest& t) { t.Find("Loading")->SetActive(false); },
         false},
        {"cut down by the scroll rect it lies in",
         [](CoverTest& t) {
             t.Find("Loading/Window")->GetComponent<engine::RectTransform>()->sizeDelta = {1000.0f,
                                                                                           720.0f};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        c.change(*this);
        EXPECT_EQ(Cover(), c.covers ? Panel() : nullptr);
    }
}

TEST_F(CoverTest, TheLastCoverDrawnIsTheOneThatCounts) {
    // A second full-screen panel on the menu's canvas, which draws under the loading canvas...
    Load();
    auto* under = h_->world().CreateObject("Under", h_->Find("Menu"));
    auto* rect = under->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    under->AddComponent<engine::Image>()->color = {0, 0, 0, 1};
    EXPECT_EQ(Cover(), Panel());
    // ...and over it once its canvas draws over the overlay, whatever the sort orders.
    h_->Find("Menu")->GetComponent<engine::Canvas>()->overOverlay = true;
    EXPECT_EQ(Cover(), under);
}

TEST_F(CoverTest, TheFirstFrameLeavesOutWhatIsCoveredAndLaterOnesPrepareIt) {
    Load();
    const engine::Bitmap covered = Frame();
    // Nothing of the scene was gathered for the first frame: only the clear, the layer above.
    EXPECT_EQ(renderer_->stats().objects, 0);
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
    // Yet it is the picture the whole frame makes: drawn whole, it would be the same.
    const engine::Bitmap prepared = Frame();
    EXPECT_EQ(renderer_->stats().objects, 1) << "the next frame prepares the covered box";
    EXPECT_GT(renderer_->stats().drawCalls, 3);
    EXPECT_EQ(covered.pixels, prepared.pixels);
    EXPECT_TRUE(Near(covered.At(5, 5), {0.1f, 0.2f, 0.3f}, 1));
    int lit = 0;
    for (int x = kWidth / 2 - 80; x < kWidth / 2 + 80; ++x)
        lit += covered.At(x, kHeight / 2).r > 200;
    EXPECT_GT(lit, 5) << "the label over the panel shows";

    // Uncovered, the frame is what a renderer that never saw the panel draws.
    Panel()->SetActive(false);
    const engine::Bitmap revealed = Frame();
    Load();
    Panel()->SetActive(false);
    const engine::Bitmap plain = Frame();
    EXPECT_EQ(revealed.pixels, plain.pixels);
    const glm::ivec2 box = Project({0.5f, 0, 5}, kWidth, kHeight);
    EXPECT_GT(revealed.At(box.x, box.y).r, 100) << "the box shows once uncovered";
}

} // namespace
} // namespace rendertest
