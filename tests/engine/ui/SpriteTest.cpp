// Pictures decoded from files and from downloaded bytes, sprites cut from them, their scene-file
// forms, and the overlay's per-frame commands.
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/core/LoadContext.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Overlay.h"
#include "support/Harness.h"
#include "support/TempFolder.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::Sprite;
using engine::Texture;

// A w x h PNG whose top-left pixel is red and every other pixel blue.
std::string MakePng(int w, int h) {
    // Four bytes per pixel, red, green, blue, alpha. The loop makes every pixel opaque blue, then
    // the first one is switched to red and keeps its alpha of 255.
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 0);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i + 2] = 255;
        rgba[i + 3] = 255;
    }
    rgba[0] = 255;
    rgba[2] = 0;
    std::string out;
    // The writer takes a plain function pointer, so the lambda cannot capture anything and the
    // output string travels through the context pointer. Appending keeps earlier bytes if the data
    // comes in pieces. The last argument is the length of a row in bytes.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data),
                                                   static_cast<size_t>(size));
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

// A private asset folder with a 64 x 32 picture at textures/t.png.
class Pictures : public ::testing::Test {
protected:
    // Written anew before each test; the folder belongs to the fixture object, so it lasts for one
    // test.
    void SetUp() override { assets.Write("textures/t.png", MakePng(64, 32)); }

    testsupport::AssetOverlay assets{"shardwick-ui"};
};

TEST(Texture, DecodesDownloadedBytesTopRowFirst) {
    std::string error;
    const Texture t = Texture::FromEncoded(MakePng(4, 2), &error);
    ASSERT_TRUE(t.valid()) << error;
    EXPECT_EQ(t.width(), 4);
    EXPECT_EQ(t.height(), 2);
    // Asserted, not just expected, because the lines below index into the pixels. Index 6 is the
    // blue byte of the second pixel: 4 + 2.
    ASSERT_EQ(t.pixels().size(), 4u * 2u * 4u);
    EXPECT_EQ(t.pixels()[0], 255); // the top-left pixel is red
    EXPECT_EQ(t.pixels()[2], 0);
    EXPECT_EQ(t.pixels()[6], 255); // its neighbour blue
    EXPECT_TRUE(t.file().empty());
}

TEST(Texture, BadBytesGiveAnEmptyTextureAndTheReason) {
    // The two ways a download typically goes wrong: nothing arrived, or a server's error page came
    // in place of a picture. Both must yield an invalid texture and a message, without throwing.
    for (const std::string& bytes : {std::string(), std::string("<html>not found</html>")}) {
        std::string error;
        EXPECT_FALSE(Texture::FromEncoded(bytes, &error).valid());
        EXPECT_FALSE(error.empty());
    }
}

// Copies are handles to one shared picture, so its pixels, version and GPU handle are common to
// all of them. An upload is needed whenever the version recorded with the handle differs from the
// current one: version 1 is recorded through the copy, then new pixels raise it to 2 for both.
TEST(Texture, VersionTellsTheRendererWhenToUploadAgain) {
    const Texture t = Texture::FromPixels(1, 1, {1, 2, 3, 4});
    EXPECT_EQ(t.version(), 1u);
    EXPECT_TRUE(t.NeedsUpload());
    const Texture copy = t; // the same picture
    copy.SetGpuHandle(7, t.version());
    EXPECT_FALSE(t.NeedsUpload());
    t.SetPixels(2, 1, {0, 0, 0, 0, 9, 9, 9, 9});
    EXPECT_EQ(copy.version(), 2u);
    EXPECT_EQ(copy.width(), 2);
    EXPECT_TRUE(copy.NeedsUpload());
}

TEST(Texture, TheLastHandleGivesItsGpuObjectBack) {
    std::vector<uint32_t> released;
    // The hook captures a local vector by reference, so it has to be cleared before the test
    // returns; a texture released later would otherwise write to a dead vector.
    Texture::SetReleaseHook([&](uint32_t h) { released.push_back(h); });
    {
        Texture t = Texture::FromPixels(1, 1, {0, 0, 0, 0});
        t.SetGpuHandle(5, 1);
        Texture copy = t;
        // Reassigning t drops one of two handles. The copy still holds the picture, so nothing is
        // released until the inner scope ends, and then the GPU object is given back exactly once.
        t = Texture();
        EXPECT_TRUE(released.empty());
    }
    Texture::FromPixels(1, 1, {0, 0, 0, 0}); // never uploaded: nothing to give back
    Texture::SetReleaseHook(nullptr);
    EXPECT_EQ(released, std::vector<uint32_t>{5});
}

TEST_F(Pictures, FilesLoadOncePerPath) {
    const Texture a = Texture::Load("textures/t.png");
    const Texture b = Texture::Load("textures/t.png");
    // Equality here means the same shared picture, so the second load has to return the first
    // one's data instead of decoding the file again.
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.width(), 64);
    EXPECT_EQ(a.file(), "textures/t.png");
    // Caught by hand so that the error's file can be checked too; the FAIL line is reached only if
    // the load does not throw.
    try {
        Texture::Load("textures/missing.png");
        FAIL() << "a missing picture must not load";
    } catch (const engine::LoadError& e) {
        EXPECT_EQ(e.file(), "textures/missing.png");
    }
}

TEST(Sprite, RectanglePivotAndUnits) {
    const Texture t = Texture::FromPixels(64, 32, std::vector<uint8_t>(64 * 32 * 4));
    const Sprite s = Sprite::Create(t, engine::Rect{16, 8, 32, 16}, {0, 1}, 16);
    EXPECT_EQ(s.size(), glm::vec2(32, 16));
    EXPECT_EQ(s.worldSize(), glm::vec2(2, 1));
    EXPECT_EQ(s.pivotPixels(), glm::vec2(0, 16));
    EXPECT_EQ(s.uvTopLeft(), glm::vec2(0.25f, 0.25f)); // rows stored top first
    EXPECT_EQ(s.uvBottomRight(), glm::vec2(0.75f, 0.75f));

    const Sprite whole = Sprite::Create(t, engine::Rect{0, 0, 64, 32}, {0.5f, 0.5f}, 128);
    EXPECT_EQ(whole.uvTopLeft(), glm::vec2(0, 0));
    EXPECT_EQ(whole.uvBottomRight(), glm::vec2(1, 1));
    EXPECT_EQ(whole.worldSize(), glm::vec2(0.5f, 0.25f));
    // A sprite made from an empty texture comes back invalid, so callers test valid() instead of
    // catching an error.
    EXPECT_FALSE(Sprite::Create(Texture(), engine::Rect{}, {0.5f, 0.5f}, 100).valid());
}

// The argument is pasted in as raw JSON, so a path must bring its own quotes, while an object or a
// number goes in as it is.
std::string ImageScene(const std::string& sprite) {
    return R"({"scene": "Test", "objects": [{"name": "Pic", "components": [{"type": "Image", "sprite": )" +
           sprite + "}]}]}";
}

TEST_F(Pictures, SpriteFieldsInSceneFiles) {
    testsupport::Harness h;
    ASSERT_TRUE(h.LoadText(ImageScene(R"("textures/t.png")")));
    // A bare path gives the defaults: the whole picture, a centred pivot and 100 pixels per unit.
    // This is a reference into the component, so it is read before the next scene is loaded.
    const Sprite& whole = h.Find("Pic")->GetComponent<engine::Image>()->sprite;
    EXPECT_EQ(whole.size(), glm::vec2(64, 32));
    EXPECT_EQ(whole.pivot(), glm::vec2(0.5f));
    EXPECT_EQ(whole.pixelsPerUnit(), 100.0f);

    ASSERT_TRUE(h.LoadText(ImageScene(
        R"({"texture": "textures/t.png", "rect": [0, 16, 32, 16], "pivot": [0, 0], "pixels_per_unit": 32})")));
    const Sprite& part = h.Find("Pic")->GetComponent<engine::Image>()->sprite;
    EXPECT_TRUE(part.texture() == Texture::Load("textures/t.png"));
    EXPECT_EQ(part.rect().y, 16.0f);
    EXPECT_EQ(part.pivot(), glm::vec2(0));
    // 32 x 16 pixels at 32 per unit.
    EXPECT_EQ(part.worldSize(), glm::vec2(1, 0.5f));
}

// Each reason is a fragment to look for in the log, and the first also pins the path to the faulty
// field within the scene. The rectangle case fails because 40 + 32 = 72 runs past the picture's
// width of 64.
TEST_F(Pictures, BadSpriteFieldsFailTheLoadWithTheReason) {
    const struct {
        const char* sprite;
        const char* reason;
    } cases[] = {
        {R"("textures/missing.png")", "/objects/0/components/0/sprite: cannot read picture"},
        {R"({"texture": "textures/t.png", "rect": [40, 0, 32, 32]})",
         "does not lie inside the 64x32 picture"},
        {R"({"texture": "textures/t.png", "pixels_per_unit": 0})",
         "pixels per unit must be positive"},
        {R"({"texture": "textures/t.png", "border": 2})", "unknown member \"border\" of a sprite"},
        {R"({"rect": [0, 0, 1, 1]})", "a sprite needs its \"texture\""},
        {R"("../outside.png")", "asset paths are relative to the asset folder"},
        {"12", "expected a picture path or a sprite object"},
    };
    for (const auto& c : cases) {
        // A new harness for each case, so a message logged by an earlier case cannot satisfy this
        // one.
        testsupport::Harness h;
        EXPECT_FALSE(h.LoadText(ImageScene(c.sprite))) << c.sprite;
        EXPECT_TRUE(h.Logged(c.reason)) << c.sprite << " should say: " << c.reason;
    }
}

// Draws one picture from OnGUI each frame, as a crosshair does.
class Crosshair : public engine::Behaviour {
public:
    Texture picture;
    void OnGUI() override { engine::GUI::DrawTexture(engine::Rect{100, 50, 20, 10}, picture); }
};

TEST(Overlay, CommandsAreCollectedPerFrame) {
    engine::Screen::SetSize(1280, 720);
    testsupport::Harness h;
    auto* drawer = h.world().CreateObject("Crosshair")->AddComponent<Crosshair>();
    drawer->picture = Texture::FromPixels(1, 1, {255, 255, 255, 255});
    // Three frames each issue one draw, yet one command remains: the list holds the latest frame
    // only and does not grow.
    h.Step(3);
    ASSERT_EQ(engine::GUI::Commands().size(), 1u);
    // Refers into the command list, so it is read before the next step replaces that frame's
    // commands.
    const engine::GuiCommand& c = engine::GUI::Commands()[0];
    EXPECT_EQ(c.rect.y, 50.0f);        // as given, from the top
    EXPECT_EQ(c.screenRect.y, 660.0f); // 720 - 50 - 10, from the bottom
    EXPECT_TRUE(c.texture == drawer->picture);

    drawer->picture = Texture(); // an empty picture draws nothing
    h.Step();
    EXPECT_TRUE(engine::GUI::Commands().empty());
    // A drawable picture is put back first, so the empty list below can only come from the
    // disabled component no longer getting its OnGUI call.
    drawer->picture = Texture::FromPixels(1, 1, {255, 255, 255, 255});
    drawer->SetEnabled(false);
    h.Step();
    EXPECT_TRUE(engine::GUI::Commands().empty());
}

} // namespace
