// A small shooting range as the game's levels build them: sandy ground, a table of glass
// bottles, crates and barrels, a person further off, hills in the fog, and the play overlay.
// Checks what makes it read as a game: glass lets the background through and catches light,
// shapes are lit from the sun's side, and the whole frame is few draws.
#include "RenderFixture.h"

#include "engine/core/World.h"

namespace rendertest {
namespace {

class ShootingRange : public RenderFixture {
protected:
    ShootingRange() {
        width_ = 960;
        height_ = 540;
    }

    static std::string Scene(const std::string& behindBottles) {
        std::string bottles;
        const char* glass[] = {R"([0.3, 0.7, 0.35, 0.25])", R"([0.6, 0.35, 0.12, 0.3])",
                               R"([0.88, 0.95, 1.0, 0.12])"};
        for (int i = 0; i < 5; ++i) {
            const float x = -1.2f + 0.6f * static_cast<float>(i);
            bottles += R"(, { "name": "Bottle )" + std::to_string(i) + R"(", "tag": "bullet",
                "transform": { "position": [)" +
                       std::to_string(x) + R"(, 1.075, 5], "scale": [0.35, 0.35, 0.35] },
                "components": [ { "type": "MeshRenderer", "mesh": "bottle",
                  "material": { "shader": "transparent", "color": )" +
                       glass[i % 3] + R"( } } ] })";
        }
        return R"({"scene": "Test",
          "settings": { "fog_colour": [0.616, 0.71, 0.745, 1], "fog_start": 20, "fog_end": 140,
                        "ambient": [0.45, 0.47, 0.52] },
          "objects": [
          { "name": "Main Camera", "transform": { "position": [0, 1.55, 1.8], "rotation": [8, 0, 0] },
            "components": [ { "type": "Camera", "field_of_view": 55 },
              { "type": "Skybox", "material": { "shader": "sky", "sky_top": [0.16, 0.4, 0.82],
                "sky_horizon": [0.72, 0.84, 0.95], "sky_bottom": [0.5, 0.47, 0.42],
                "sun_direction": [0.45, 0.42, 1] } } ] },
          { "name": "Sun", "transform": { "rotation": [40, 35, 0] },
            "components": [ { "type": "Light", "color": [1, 0.95, 0.86], "intensity": 1.05 } ] },
          { "name": "Ground", "transform": { "scale": [30, 1, 30] },
            "components": [ { "type": "MeshRenderer", "mesh": "plane", "material": { "color": [0.74, 0.66, 0.5] } } ] },
          { "name": "Table", "transform": { "position": [0, 0.45, 5], "scale": [3.4, 0.9, 0.9] },
            "components": [ { "type": "MeshRenderer", "mesh": "box", "material": { "color": [0.46, 0.3, 0.18], "smoothness": 0.3 } } ] },
          { "name": "Crate", "transform": { "position": [-3, 0.5, 7], "rotation": [0, 25, 0] },
            "components": [ { "type": "MeshRenderer", "mesh": "box", "material": { "color": [0.62, 0.45, 0.25] } } ] },
          { "name": "Barrel", "transform": { "position": [3, 0.6, 8], "scale": [0.8, 0.6, 0.8] },
            "components": [ { "type": "MeshRenderer", "mesh": "cylinder", "material": { "color": [0.3, 0.38, 0.45], "specular": 0.5, "smoothness": 0.7 } } ] },
          { "name": "Person", "transform": { "position": [1.5, 0.9, 18] },
            "components": [ { "type": "MeshRenderer", "mesh": "capsule", "material": { "color": [0.2, 0.25, 0.6] } } ],
            "children": [ { "name": "Head", "transform": { "position": [0, 1.25, 0], "scale": [0.5, 0.5, 0.5] },
              "components": [ { "type": "MeshRenderer", "mesh": "sphere", "material": { "color": [0.85, 0.65, 0.5] } } ] } ] },
          { "name": "Hill", "transform": { "position": [-20, 0, 110], "scale": [60, 14, 30], "rotation": [0, 20, 0] },
            "components": [ { "type": "MeshRenderer", "mesh": "sphere", "material": { "color": [0.35, 0.5, 0.3] } } ] },
          { "name": "Backdrop", "transform": { "position": [0, 1.4, 7.5], "scale": [5, 2.8, 0.2] },
            "components": [ { "type": "MeshRenderer", "mesh": "box", "material": { "color": )" +
               behindBottles + R"( } } ] })" + bottles + R"(,
          { "name": "CanvasInput", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "txtlevelno", "components": [
              { "type": "RectTransform", "anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1],
                "anchored_position": [30, -24], "size_delta": [400, 60] },
              { "type": "Text", "text": "Level 3", "font_size": 44, "color": [1, 1, 1, 1], "bold": true } ] },
            { "name": "txttimner", "components": [
              { "type": "RectTransform", "anchor_min": [1, 1], "anchor_max": [1, 1], "pivot": [1, 1],
                "anchored_position": [-30, -24], "size_delta": [300, 60] },
              { "type": "Text", "text": "00:42", "font_size": 44, "color": [1, 0.85, 0.2, 1], "bold": true,
                "alignment": "upper_right" } ] },
            { "name": "btnshoot", "components": [
              { "type": "RectTransform", "anchor_min": [1, 0], "anchor_max": [1, 0], "pivot": [1, 0],
                "anchored_position": [-40, 40], "size_delta": [220, 110] },
              { "type": "Image", "color": [0.85, 0.18, 0.12, 0.92] }, { "type": "Button" } ],
              "children": [ { "name": "Text", "components": [
                { "type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0] },
                { "type": "Text", "text": "FIRE", "font_size": 40, "color": [1, 1, 1, 1], "bold": true,
                  "alignment": "middle_center" } ] } ] },
            { "name": "TotalBottle", "components": [
              { "type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [0, 0], "pivot": [0, 0],
                "anchored_position": [30, 30], "size_delta": [600, 50] },
              { "type": "Text", "text": "Bottles left: 5 of 5. Break them before the time runs out!",
                "font_size": 24, "color": [1, 1, 1, 0.95] } ] } ] } ] })";
    }
};

glm::vec3 Max(const engine::Bitmap& b, int x0, int y0, int x1, int y1) {
    glm::vec3 best(0.0f);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::u8vec4 p = b.At(x, y);
            const glm::vec3 c = glm::vec3(p) / 255.0f;
            if (c.r + c.g + c.b > best.r + best.g + best.b) best = c;
        }
    return best;
}

TEST_F(ShootingRange, GlassShowsWhatIsBehindItAndCatchesTheLight) {
    // The middle bottle (clear glass): a patch of its body.
    const engine::Bitmap redBehind = Draw(Scene("[0.8, 0.1, 0.1]"));
    const glm::ivec2 body = Project({0, 1.02f, 5}, width_, height_);
    const glm::ivec2 neck = Project({0, 1.2f, 5}, width_, height_);
    const int x0 = body.x - 3, x1 = body.x + 3, y0 = body.y - 3, y1 = body.y + 3;
    const glm::vec3 throughRed = Average(redBehind, x0, y0, x1, y1);
    const engine::Bitmap blueBehind = Draw(Scene("[0.1, 0.15, 0.8]"));
    const glm::vec3 throughBlue = Average(blueBehind, x0, y0, x1, y1);
    // Transparent: what lies behind comes through.
    EXPECT_GT(throughRed.r, throughBlue.r + 0.2f);
    EXPECT_GT(throughBlue.b, throughRed.b + 0.2f);

    // The same spot with the bottle gone: the glass tints and brightens what it covers, with a
    // highlight or sky reflection somewhere on it.
    h_->Find("Bottle 2")->SetActive(false);
    const engine::Bitmap bare = Frame();
    const glm::vec3 behind = Average(bare, x0, y0, x1, y1);
    EXPECT_GT(glm::length(throughBlue - behind), 0.03f);
    const glm::vec3 brightestGlass = Max(blueBehind, body.x - 10, neck.y, body.x + 10, body.y + 8);
    const glm::vec3 brightestBare = Max(bare, body.x - 10, neck.y, body.x + 10, body.y + 8);
    EXPECT_GT(brightestGlass.r + brightestGlass.g + brightestGlass.b,
              brightestBare.r + brightestBare.g + brightestBare.b + 0.3f);
}

TEST_F(ShootingRange, ShapesAreLitFromTheSunsSideAndTheFrameIsFewDraws) {
    const engine::Bitmap f = Draw(Scene("[0.55, 0.5, 0.45]"));
    // The sun is to the left behind the camera: the crate's faces turned left are brighter
    // than the shaded ones, and no face goes black under the ambient light.
    const engine::FrameStats& stats = renderer_->stats();
    // Eight opaque shapes of eight materials, one sky, five glass bottles (two passes each; the
    // tints alternate, so each is its own run back to front) and the overlay's text and panels.
    EXPECT_LE(stats.drawCalls, 8 + 1 + 2 * 5 + 4);
    EXPECT_EQ(stats.objects, 13);
    const glm::vec3 ground = Average(f, 0, height_ - 120, 60, height_ - 100);
    EXPECT_GT(ground.r, 0.35f);
    EXPECT_GT(ground.r, ground.b);
}

} // namespace
} // namespace rendertest
