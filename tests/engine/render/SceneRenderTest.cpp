// Frames of small scenes drawn offscreen and read back: where things land on the screen and what
// colour they come out, checked by regions rather than exact bytes.
#include "RenderFixture.h"

#include "engine/assets/Texture.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/internal/SceneRenderer.h"
#include "engine/ui/Overlay.h"

namespace rendertest {
namespace {

using engine::Bitmap;

// Draws a picture through the immediate-mode overlay, as the crosshair does.
class OverlayPicture : public engine::Behaviour {
public:
    engine::Texture picture;
    engine::Rect rect;
    void OnGUI() override { engine::GUI::DrawTexture(rect, picture); }
};

engine::Texture Solid(glm::u8vec4 colour) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16; ++i)
        pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    return engine::Texture::FromPixels(4, 4, std::move(pixels));
}

constexpr const char* kSky =
    R"({"shader": "sky", "sky_top": [0.1, 0.3, 0.8], "sky_horizon": [0.7, 0.8, 0.9],
    "sky_bottom": [0.4, 0.4, 0.4], "sun_direction": [-0.6, 0.5, 1]})";

std::string Scene(const std::string& objects,
                  const std::string& settings = R"({"fog_colour": [0.55, 0.5, 0.45, 1],
    "fog_start": 10, "fog_end": 60})") {
    return R"({"scene": "Test", "settings": )" + settings + R"(, "objects": [
      { "name": "Main Camera", "transform": { "position": [0, 1.5, -6] },
        "components": [ { "type": "Camera", "field_of_view": 60 }, { "type": "Skybox", "material": )" +
           std::string(kSky) + R"( } ] },
      { "name": "Sun", "transform": { "rotation": [50, -30, 0] },
        "components": [ { "type": "Light", "intensity": 1.0 } ] })" +
           (objects.empty() ? "" : ",\n" + objects) + "]}";
}

TEST_F(RenderFixture, SkyFogBoxLabelAndOverlayLandWhereTheyShould) {
    const std::string objects = R"(
      { "name": "Near", "transform": { "position": [0, 1.5, -3] },
        "components": [ { "type": "MeshRenderer", "mesh": "box", "material": { "color": [0.9, 0.1, 0.1] } } ] },
      { "name": "Far", "transform": { "position": [-30, 1.5, 80], "scale": [10, 10, 10] },
        "components": [ { "type": "MeshRenderer", "mesh": "box", "material": { "color": [0.1, 0.1, 0.9] } } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Label", "components": [
          { "type": "RectTransform", "anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1],
            "anchored_position": [20, -20], "size_delta": [400, 80] },
          { "type": "Text", "text": "Score 42", "font_size": 56, "color": [1, 0.9, 0.1, 1], "bold": true } ] } ] })";
    h_->LoadText(Scene(objects));
    auto* overlay = h_->Find("Main Camera")->AddComponent<OverlayPicture>();
    overlay->picture = Solid({255, 0, 255, 255});
    overlay->rect = {static_cast<float>(kWidth - 70), static_cast<float>(kHeight - 50), 50, 30};
    const Bitmap f = Frame();
    ASSERT_EQ(f.width, kWidth);
    ASSERT_EQ(f.height, kHeight);

    // The near box fills the middle: lit red.
    const glm::vec3 centre =
        Average(f, kWidth / 2 - 5, kHeight / 2 - 5, kWidth / 2 + 5, kHeight / 2 + 5);
    EXPECT_GT(centre.r, 0.45f);
    EXPECT_GT(centre.r, 2.5f * centre.g);
    EXPECT_GT(centre.r, 2.5f * centre.b);

    // The top edge is the sky's upper colour, away from the label in the top-left corner.
    const glm::vec3 top = Average(f, kWidth / 2, 0, kWidth / 2 + 40, 3);
    EXPECT_TRUE(Near(f.At(kWidth / 2 + 20, 1), {0.1f, 0.3f, 0.8f}, 60))
        << top.r << " " << top.g << " " << top.b;
    EXPECT_GT(top.b, top.r + 0.2f);

    // The far box is past the end of the fog: only the fog colour is left of its blue.
    const glm::ivec2 far = Project({-30, 1.5f, 80}, kWidth, kHeight);
    EXPECT_TRUE(Near(f.At(far.x, far.y), {0.55f, 0.5f, 0.45f}, 12))
        << int(f.At(far.x, far.y).r) << " " << int(f.At(far.x, far.y).g) << " "
        << int(f.At(far.x, far.y).b);

    // The label's rectangle holds text-coloured pixels (yellow), and not only those.
    const float unit = static_cast<float>(kWidth) / 1280.0f;
    int yellow = 0, total = 0;
    for (int y = static_cast<int>(20 * unit); y < static_cast<int>(100 * unit); ++y)
        for (int x = static_cast<int>(20 * unit); x < static_cast<int>(420 * unit); ++x, ++total)
            if (Near(f.At(x, y), {1.0f, 0.9f, 0.1f}, 40)) ++yellow;
    EXPECT_GT(yellow, total / 30);
    EXPECT_LT(yellow, total / 2);

    // The overlay picture covers its rectangle exactly.
    EXPECT_TRUE(Near(f.At(kWidth - 45, kHeight - 35), {1, 0, 1}, 3));
    EXPECT_TRUE(Near(f.At(kWidth - 69, kHeight - 49), {1, 0, 1}, 3));
    EXPECT_FALSE(Near(f.At(kWidth - 72, kHeight - 35), {1, 0, 1}, 30));
    EXPECT_FALSE(Near(f.At(kWidth - 45, kHeight - 52), {1, 0, 1}, 30));
}

} // namespace
} // namespace rendertest
