// What a frame is made of: the picture is not mirrored and turns with the camera, equal shapes
// are one draw, things behind the camera are skipped, pictures are uploaded again when their
// pixels change, the widgets show their looks, and a scroll rect shows only what lies inside it.
#include "RenderFixture.h"

#include "engine/assets/Sprite.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/SpriteRenderer.h"

namespace rendertest {
namespace {

constexpr const char* kRed = R"({ "shader": "unlit", "color": [1, 0, 0] })";
constexpr const char* kGreen = R"({ "shader": "unlit", "color": [0, 1, 0] })";

std::string Box(const std::string& name, const std::string& transform, const char* material) {
    return R"({ "name": ")" + name + R"(", "transform": )" + transform +
           R"(, "components": [ { "type": "MeshRenderer", "mesh": "box", "material": )" + material +
           " } ] }";
}

std::string Scene(const std::string& cameraRotation, const std::string& objects) {
    return R"({"scene": "Test", "settings": { "fog": false }, "objects": [
      { "name": "Main Camera", "transform": { "rotation": )" +
           cameraRotation + R"( },
        "components": [ { "type": "Camera", "background": [0, 0, 0, 1] } ] }, )" +
           objects + "]}";
}

bool IsRed(glm::u8vec4 p) {
    return p.r > 200 && p.g < 40 && p.b < 40;
}
bool IsGreen(glm::u8vec4 p) {
    return p.g > 200 && p.r < 40 && p.b < 40;
}

TEST_F(RenderFixture, RightIsRightAndUpIsUpWhicheverWayTheCameraLooks) {
    struct Case {
        const char* rotation;
        glm::vec3 rightUp, leftDown; // in front of the camera, up-right and down-left of centre
    };
    const Case cases[] = {
        {"[0, 0, 0]", {2, 1, 8}, {-2, -1, 8}},        // looking along +z
        {"[0, 90, 0]", {8, 1, -2}, {8, -1, 2}},       // turned right: along +x, with +z on the left
        {"[0, 180, 0]", {-2, 1, -8}, {2, -1, -8}},    // turned round
        {"[-30, 0, 0]", {2, 5.6f, 7}, {-2, 3.3f, 7}}, // looking up
    };
    const auto at = [](glm::vec3 p) {
        return R"({ "position": [)" + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
               std::to_string(p.z) + "] }";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        const engine::Bitmap f = Draw(Scene(c.rotation, Box("Red", at(c.rightUp), kRed) + ",\n" +
                                                            Box("Green", at(c.leftDown), kGreen)));
        const glm::ivec2 red = Project(c.rightUp, kWidth, kHeight);
        const glm::ivec2 green = Project(c.leftDown, kWidth, kHeight);
        EXPECT_GT(red.x, kWidth / 2 + 20);
        EXPECT_LT(red.y, kHeight / 2 - 10);
        EXPECT_LT(green.x, kWidth / 2 - 20);
        EXPECT_GT(green.y, kHeight / 2 + 10);
        EXPECT_TRUE(IsRed(f.At(red.x, red.y)));
        EXPECT_TRUE(IsGreen(f.At(green.x, green.y)));
    }
}

TEST_F(RenderFixture, EqualShapesAreOneDrawAndWhatIsBehindIsSkipped) {
    std::string objects;
    for (int i = 0; i < 60; ++i) {
        const float x = static_cast<float>(i % 10) - 4.5f, y = static_cast<float>(i / 10) - 2.5f;
        objects += Box("B" + std::to_string(i),
                       R"({ "position": [)" + std::to_string(x) + "," + std::to_string(y) +
                           R"(, 12], "scale": [0.5, 0.5, 0.5] })",
                       kRed) +
                   ",\n";
    }
    objects += Box("Behind", R"({ "position": [0, 0, -10] })", kRed) + ",\n";
    // A mirrored box (negative scale) winds the other way and must still show its outside.
    objects += Box("Mirrored", R"({ "position": [0, 0, 4], "scale": [-0.6, 0.6, 0.6] })", kGreen);
    const engine::Bitmap f = Draw(Scene("[0, 0, 0]", objects));
    const engine::FrameStats& s = renderer_->stats();
    EXPECT_EQ(s.objects, 61);
    EXPECT_EQ(s.culled, 1);
    EXPECT_EQ(s.drawCalls, 2); // the sixty, and the mirrored one
    EXPECT_EQ(s.triangles, 61 * 12);
    EXPECT_TRUE(IsGreen(f.At(kWidth / 2, kHeight / 2)));
    const glm::ivec2 corner = Project({-4.5f, -2.5f, 12}, kWidth, kHeight);
    EXPECT_TRUE(IsRed(f.At(corner.x, corner.y)));
}

TEST_F(RenderFixture, PicturesAreUploadedAgainWhenTheirPixelsChange) {
    class Picture : public engine::Behaviour {
    public:
        engine::Texture texture;
        void OnGUI() override { engine::GUI::DrawTexture({10, 10, 40, 40}, texture); }
    };
    Draw(Scene("[0, 0, 0]", Box("Far", R"({ "position": [0, 0, 50] })", kGreen)));
    auto* picture = h_->Find("Main Camera")->AddComponent<Picture>();
    picture->texture = engine::Texture::FromPixels(1, 1, {0, 0, 255, 255});
    EXPECT_TRUE(Near(Frame().At(30, 30), {0, 0, 1}, 2));
    picture->texture.SetPixels(1, 1, {255, 255, 0, 255});
    EXPECT_TRUE(Near(Frame().At(30, 30), {1, 1, 0}, 2));
    // The screen is the size of the drawing surface.
    EXPECT_EQ(engine::Screen::width(), kWidth);
    EXPECT_EQ(engine::Screen::height(), kHeight);
}

TEST_F(RenderFixture, SpritesStandInTheWorldAndWidgetsShowTheirLooks) {
    Draw(Scene("[0, 0, 0]", R"(
      { "name": "Marker", "transform": { "position": [-1.5, 0, 6] } },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Enabled", "components": [
          { "type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [0, 0], "pivot": [0, 0],
            "anchored_position": [40, 40], "size_delta": [200, 100] },
          { "type": "Image", "color": [0.2, 0.4, 1, 1] }, { "type": "Button" } ] },
        { "name": "Disabled", "components": [
          { "type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [0, 0], "pivot": [0, 0],
            "anchored_position": [280, 40], "size_delta": [200, 100] },
          { "type": "Image", "color": [0.2, 0.4, 1, 1] }, { "type": "Button", "interactable": false } ] },
        { "name": "Loading", "components": [
          { "type": "RectTransform", "anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1],
            "anchored_position": [40, -40], "size_delta": [800, 40] },
          { "type": "Slider", "value": 0.25 } ] } ] })"));
    auto* sprite = h_->Find("Marker")->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprite::Whole(
        engine::Texture::FromPixels(2, 2, std::vector<uint8_t>(16, 255)), 2.0f);
    sprite->color = {1, 0.5f, 0, 1};
    const engine::Bitmap f = Frame();

    const glm::ivec2 marker = Project({-1.5f, 0, 6}, kWidth, kHeight);
    EXPECT_TRUE(Near(f.At(marker.x, marker.y), {1, 0.5f, 0}, 3));

    const float unit = static_cast<float>(kWidth) / 1280.0f;
    const auto at = [&](float x, float yFromBottom) {
        return f.At(static_cast<int>(x * unit), kHeight - 1 - static_cast<int>(yFromBottom * unit));
    };
    EXPECT_TRUE(Near(at(140, 90), {0.2f, 0.4f, 1}, 3));
    // Disabled: tinted grey and half transparent over the black background.
    EXPECT_TRUE(Near(at(380, 90), glm::vec3(0.2f, 0.4f, 1) * 0.78f * 0.5f, 4));
    // The bare slider: filled for its first quarter.
    const float sliderY = 720 - 60;
    EXPECT_GT(at(40 + 800 * 0.1f, sliderY).b, 200);
    EXPECT_LT(at(40 + 800 * 0.6f, sliderY).b, 100);
}

TEST_F(RenderFixture, AScrollRectShowsOnlyWhatLiesInsideIt) {
    // Canvas units 1280 x 720. The window spans x 440..840, y 260..460 (from the bottom); the
    // picture inside it is twice its height, from its top edge down, and a label runs past its
    // right edge. The picture is four rows of texels, green over green over red over red: the
    // window shows its top half, all green, not the whole picture squeezed into it.
    Draw(Scene("[0, 0, 0]", R"(
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Window", "components": [
          { "type": "RectTransform", "size_delta": [400, 200] }, { "type": "ScrollRect" } ], "children": [
          { "name": "Content", "components": [
            { "type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0] } ],
           "children": [
            { "name": "Picture", "components": [
              { "type": "RectTransform", "anchor_min": [0.5, 1], "anchor_max": [0.5, 1], "pivot": [0.5, 1],
                "size_delta": [400, 400] }, { "type": "Image" } ] },
            { "name": "Label", "components": [
              { "type": "RectTransform", "anchor_min": [1, 0.5], "anchor_max": [1, 0.5], "pivot": [1, 0.5],
                "anchored_position": [200, 0], "size_delta": [400, 80] },
              { "type": "Text", "text": "MMMMMMMMMMMMMMMMMMMMMMMM", "font_size": 60, "color": [1, 1, 1, 1] } ] } ] } ] } ] })"));
    std::vector<uint8_t> texels;
    for (int row = 0; row < 4; ++row) {
        const std::vector<uint8_t> c =
            row < 2 ? std::vector<uint8_t>{0, 255, 0, 255} : std::vector<uint8_t>{255, 0, 0, 255};
        texels.insert(texels.end(), c.begin(), c.end());
    }
    h_->Find("Picture")->GetComponent<engine::Image>()->sprite =
        engine::Sprite::Whole(engine::Texture::FromPixels(1, 4, texels), 1.0f);
    const engine::Bitmap f = Frame();

    const float unit = static_cast<float>(kWidth) / 1280.0f;
    const auto at = [&](float x, float yFromBottom) {
        return f.At(static_cast<int>(x * unit), kHeight - 1 - static_cast<int>(yFromBottom * unit));
    };
    EXPECT_TRUE(IsGreen(at(500, 440)));
    EXPECT_TRUE(IsGreen(at(500, 320))); // squeezed, this would be red
    // Outside the window nothing of the picture or the label is drawn.
    for (const glm::vec2 p : {glm::vec2(500, 240), glm::vec2(500, 100), glm::vec2(640, 500)})
        EXPECT_TRUE(Near(at(p.x, p.y), {0, 0, 0}, 2)) << p.x << ", " << p.y;
    int lit = 0;
    for (float x = 845; x < 1040; x += 2)
        lit += at(x, 360).r > 40;
    EXPECT_EQ(lit, 0) << "the label shows past the window's right edge";
    int litInside = 0;
    for (float x = 700; x < 838; x += 2)
        litInside += at(x, 360).r > 200 && at(x, 360).b > 200;
    EXPECT_GT(litInside, 0) << "the label is not drawn inside the window";
}

} // namespace
} // namespace rendertest
