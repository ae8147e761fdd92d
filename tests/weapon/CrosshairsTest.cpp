// The crosshair overlay's drawing commands: which picture, and the rectangle it is stretched
// into (from the top-left corner), for screens of several heights.
#include "weapon/Crosshairs.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Overlay.h"
#include "game/GameClasses.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using game::Crosshairs;

// Each test loads a small scene through the fixture, may ask for the scope, runs one frame and
// reads the drawing commands that frame left behind. The pictures are plain opaque squares made in
// memory, and a command is matched to its picture by comparing textures. Screen size, time scale
// and the scope request are static state shared by the whole program, so the fixture puts them
// back around each test. The screen size has to be set before the scene is loaded, because the
// overlay works out its scale once, when it is made.
engine::Texture Picture(int width, int height) {
    return engine::Texture::FromPixels(
        width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 255));
}

class CrosshairOverlay : public ::testing::Test {
protected:
    void SetUp() override { game::ResetSharedState(); }
    void TearDown() override {
        // Screen size and time scale outlive the fixture, so a failed test must not leave them
        // changed for the next one.
        engine::Screen::SetSize(1280, 720);
        engine::Time::SetTimeScale(1.0f);
        game::ResetSharedState();
    }

    // The overlay on a screen of width x height, with rifle `rifleInHand` (0..2, -1 none) active
    // under an inactive parent, a 512 x 512 crosshair and 256 x 256 scopes.
    Crosshairs& Load(int width, int height, int rifleInHand) {
        // Must come before LoadText: a later change of size no longer reaches ScopeScale.
        engine::Screen::SetSize(width, height);
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void and this one returns the overlay.
        EXPECT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [
          {"name": "Holder", "active": false, "children": [
             {"name": "R1", "active": false}, {"name": "R2", "active": false}, {"name": "R3", "active": false}]},
          {"name": "Overlay", "components": [{"type": "Crosshairs",
             "Guns": ["@Holder/R1", "@Holder/R2", "@Holder/R3"]}]}]})"));
        // Only the rifle's own flag is raised. Holder stays inactive, so the overlay has to go by
        // that flag and not by whether the rifle is active in the scene as a whole.
        if (rifleInHand >= 0)
            h.world()
                .FindRoot("Holder")
                ->GetChild(static_cast<size_t>(rifleInHand))
                ->SetActive(true);
        Crosshairs& overlay = *h.Find("Overlay")->GetComponent<Crosshairs>();
        overlay.crosshairTexture = crosshair;
        overlay.Scope = scopes;
        return overlay;
    }

    // The list is handed out by reference, so a test reads it before it steps again.
    const std::vector<engine::GuiCommand>& Draw() {
        h.Step();
        return engine::GUI::Commands();
    }

    // Declared before the textures, so it is built first and destroyed last.
    testsupport::Harness h;
    engine::Texture crosshair = Picture(512, 512);
    std::vector<engine::Texture> scopes = {Picture(256, 256), Picture(256, 256), Picture(256, 256)};
};

void ExpectRect(const engine::Rect& r, float x, float y, float w, float hgt) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, hgt);
}

TEST_F(CrosshairOverlay, TheScopeScalesWithWholeMultiplesOfTwoHundredPixels) {
    struct Case {
        int width, height;
        float scale;
    };
    // The scale is the height divided by 200 with the remainder dropped: 1080 gives 5, 720 gives
    // 3, 400 gives exactly 2 and 199 gives 0. Width plays no part, as the two 1080 cases show. At
    // scale 0 one command is still expected, with an empty rectangle at the centre.
    for (const Case c : {Case{1920, 1080, 5.0f}, Case{1280, 720, 3.0f}, Case{2400, 1080, 5.0f},
                         Case{640, 400, 2.0f}, Case{320, 199, 0.0f}}) {
        SCOPED_TRACE(c.height);
        Crosshairs& overlay = Load(c.width, c.height, 1);
        EXPECT_FLOAT_EQ(overlay.ScopeScale, c.scale);
        Crosshairs::Scope_On = true;
        const auto& drawn = Draw();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].texture, scopes[1]);
        // For 1280 x 720 the side is 256 * 3 = 768, which puts the corner at x = 256 and y = -24.
        const float side = 256.0f * c.scale;
        ExpectRect(drawn[0].rect, (static_cast<float>(c.width) - side) * 0.5f,
                   (static_cast<float>(c.height) - side) * 0.5f, side, side);
    }
}

TEST_F(CrosshairOverlay, On1080PixelsA256ScopeOverhangsTopAndBottom) {
    Load(1920, 1080, 0);
    Crosshairs::Scope_On = true;
    const auto& drawn = Draw();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].texture, scopes[0]);
    // The side is 256 * 5 = 1280: 100 pixels are lost above and below, while 320 stay uncovered at
    // the left and right.
    ExpectRect(drawn[0].rect, 320.0f, -100.0f, 1280.0f, 1280.0f);
}

// The game's own scope pictures, drawn at (height / 200) times their size, leave no part of the
// scene showing beside or above the lens on any phone's screen: the surround reaches past every
// edge and is opaque there. (1600 x 720 and 1560 x 720 showed the scene at both sides when the
// pictures were 512 x 256; 1280 x 790 along the top and bottom.)
TEST_F(CrosshairOverlay, TheShippedScopesCoverTheWholeScreen) {
    struct Size {
        int width, height;
    };
    // 800 x 399 asks the most of the pictures: its scale is only 1, so they must themselves be at
    // least 800 wide and 399 high. 1600 x 720 at scale 3 needs just 534 x 240.
    const Size sizes[] = {{1280, 720}, {1560, 720}, {1600, 720},  {2400, 1080}, {3200, 1440},
                          {1024, 768}, {1280, 790}, {2048, 1536}, {960, 540},   {800, 399}};
    std::vector<engine::Texture> shipped;
    for (const char* file :
         {"textures/scope_2x.png", "textures/scope_4x.png", "textures/scope_8x.png"}) {
        engine::Texture t = engine::Texture::Load(file);
        // Fatal, since the pixel reads below need a loaded picture.
        ASSERT_TRUE(t.valid()) << file;
        // opaque at the corners and at the middle of every edge
        const int w = t.width(), ht = t.height();
        for (const auto& [x, y] : {std::pair{0, 0},
                                   {w - 1, 0},
                                   {0, ht - 1},
                                   {w - 1, ht - 1},
                                   {w / 2, 0},
                                   {w / 2, ht - 1},
                                   {0, ht / 2},
                                   {w - 1, ht / 2}}) {
            // Four bytes a pixel, row after row, with alpha last. In a picture 10 wide, pixel (1,
            // 2) starts at (2 * 10 + 1) * 4 = 84 and its alpha is byte 87.
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 4;
            EXPECT_EQ(t.pixels()[i + 3], 255) << file << " at " << x << "," << y;
        }
        shipped.push_back(t);
    }
    for (const Size& s : sizes) {
        for (int rifle = 0; rifle < 3; ++rifle) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " rifle " +
                         std::to_string(rifle));
            Crosshairs& overlay = Load(s.width, s.height, rifle);
            // Replaces the fixture's 256-pixel squares, so the rectangle follows the real picture
            // sizes.
            overlay.Scope = shipped;
            Crosshairs::Scope_On = true;
            const auto& drawn = Draw();
            ASSERT_EQ(drawn.size(), 1u);
            const engine::Rect& r = drawn[0].rect;
            EXPECT_LE(r.x, 0.0f);
            EXPECT_LE(r.y, 0.0f);
            EXPECT_GE(r.x + r.width, static_cast<float>(s.width));
            EXPECT_GE(r.y + r.height, static_cast<float>(s.height));
        }
    }
}

TEST_F(CrosshairOverlay, TheCrosshairIsNinePercentOfItsPictureAtTheCentre) {
    Load(1920, 1080, 2);
    const auto& drawn = Draw();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].texture, crosshair);
    // The crosshair does not grow with the screen height. Here its corner lands at (936.96,
    // 516.96).
    const float side = 0.09f * 512.0f; // about 46 pixels
    ExpectRect(drawn[0].rect, (1920.0f - side) * 0.5f, (1080.0f - side) * 0.5f, side, side);
}

TEST_F(CrosshairOverlay, ScreenSizeIsTakenWhenTheOverlayIsMade) {
    Crosshairs& overlay = Load(1920, 1080, -1);
    engine::Screen::SetSize(800, 480);
    // Still 1080 / 200 = 5; the new height of 480 would have given 2.
    EXPECT_FLOAT_EQ(overlay.ScopeScale, 5.0f);
}

TEST_F(CrosshairOverlay, WithTheScopeWantedButNoRifleNothingIsDrawn) {
    Load(1280, 720, -1);
    Crosshairs::Scope_On = true;
    EXPECT_TRUE(Draw().empty());
    EXPECT_TRUE(Crosshairs::Scope_On) << "only a pause clears the request";
}

TEST_F(CrosshairOverlay, WhilePausedNothingIsDrawnAndTheScopeRequestIsDropped) {
    for (const bool scopeOn : {false, true}) {
        SCOPED_TRACE(scopeOn);
        Load(1280, 720, 1);
        Crosshairs::Scope_On = scopeOn;
        engine::Time::SetTimeScale(0.0f);
        EXPECT_TRUE(Draw().empty());
        // Checked for both starting values, so a pause neither keeps a request nor makes one.
        EXPECT_FALSE(Crosshairs::Scope_On);
        // Time must run again before the second pass loads its scene.
        engine::Time::SetTimeScale(1.0f);
    }
}

} // namespace
