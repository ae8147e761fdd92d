// A scroll rect over a grid of buttons, played through the input feed: what it cuts away is not
// there for a finger, a drag moves the content as far as it goes and presses nothing, a tap
// (even a slightly wobbly one) presses what it shows, and the bar tells where the window stands.
#include "engine/ui/ScrollRect.h"

#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Rect;

// Screen 1280 x 720, canvas scale 1. The window spans x 440..840, y 300..500; its grid has two
// columns of 180 x 180 cells, 20 apart, so rows stand at y 320..500, 120..300 and -80..100 and
// only the first shows. "Behind" (y 150..250) lies under the window's second row, before it.
std::string Scene() {
    std::string tiles;
    for (int i = 0; i < 6; ++i)
        tiles +=
            std::string(i ? "," : "") + R"({"name": "Tile)" + std::to_string(i) +
            R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]})";
    return R"({"scene": "Test", "objects": [
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Behind", "components": [
      {"type": "RectTransform", "anchored_position": [0, -160], "size_delta": [400, 100]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Window", "components": [
      {"type": "RectTransform", "anchored_position": [0, 40], "size_delta": [400, 200]},
      {"type": "ScrollRect"}], "children": [
      {"name": "Grid", "components": [
        {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
        {"type": "GridLayoutGroup", "cell_size": [180, 180], "spacing": [20, 20]}],
       "children": [)" +
           tiles + "]}]}]}]}";
}

class Scrolling : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        ASSERT_TRUE(h.LoadText(Scene()));
        for (int i = 0; i < 6; ++i) {
            const std::string name = "Tile" + std::to_string(i);
            h.Find(name)->GetComponent<engine::Button>()->AddListener(
                [this, name] { pressed.push_back(name); });
        }
        h.Find("Behind")->GetComponent<engine::Button>()->AddListener(
            [this] { pressed.push_back("Behind"); });
        h.Step();
    }
    void TapAt(float x, float y, float wobble = 0.0f) {
        h.TouchDown(0, x, y);
        h.Step();
        if (wobble != 0.0f) {
            h.TouchMove(0, x + wobble, y - wobble);
            h.Step();
        }
        h.TouchUp(0, x + wobble, y - wobble);
        h.Step();
    }
    Rect TileRect(int i) const {
        return engine::RectTransform::ScreenRectOf(*h.Find("Tile" + std::to_string(i)));
    }
    engine::ScrollRect& window() const {
        return *h.Find("Window")->GetComponent<engine::ScrollRect>();
    }

    mutable testsupport::Harness h;
    std::vector<std::string> pressed;
};

::testing::AssertionResult At(const Rect& r, float x, float y) {
    if (std::abs(r.x - x) < 1e-3f && std::abs(r.y - y) < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at (" << r.x << ", " << r.y << "), want (" << x << ", " << y << ")";
}

TEST_F(Scrolling, WhatTheWindowCutsAwayTakesNoTaps) {
    // Tile 2's centre (530, 210) lies outside the window, over "Behind": the finger reaches
    // "Behind" as if the tile were not there.
    ASSERT_TRUE(At(TileRect(2), 440, 120));
    EXPECT_EQ(engine::EventSystem::RaycastTopmost(h.world(), {530, 210}), h.Find("Behind"));
    TapAt(530, 210);
    EXPECT_EQ(pressed, std::vector<std::string>{"Behind"});
    // Where nothing else lies, a cut-away tile takes nothing either.
    TapAt(730, 40);
    EXPECT_EQ(pressed, std::vector<std::string>{"Behind"});
    const std::optional<Rect> clip = engine::ScrollRect::ClipOf(*h.Find("Tile2"));
    ASSERT_TRUE(clip.has_value());
    EXPECT_TRUE(At(*clip, 440, 300));
    EXPECT_FALSE(engine::ScrollRect::ClipOf(*h.Find("Behind")).has_value());
}

TEST_F(Scrolling, ADragScrollsAsFarAsTheContentGoesAndPressesNothing) {
    // Up by 200 from tile 0: tile 2 moves into the window, in the finger's exact measure.
    h.Drag(530, 410, 530, 610, 0.25f);
    EXPECT_TRUE(At(TileRect(2), 440, 320));
    EXPECT_TRUE(pressed.empty());
    // Far past the end: the last row stops at the window's bottom edge.
    h.Drag(740, 320, 740, 700, 0.25f);
    h.Drag(740, 320, 740, 700, 0.25f);
    EXPECT_TRUE(At(TileRect(4), 440, 300));
    EXPECT_EQ(window().room().up, 0.0f);
    EXPECT_EQ(window().room().down, 380.0f);
    // A drag that starts in a gap between tiles moves it too; and back past the start it stops
    // at the first row.
    h.Drag(640, 310, 640, 10, 0.25f);
    h.Drag(640, 490, 640, 10, 0.25f);
    EXPECT_TRUE(At(TileRect(0), 440, 320));
    EXPECT_TRUE(pressed.empty());
    // A finger that goes down outside the window does not scroll it.
    h.Drag(500, 200, 500, 700, 0.25f);
    EXPECT_TRUE(At(TileRect(0), 440, 320));
    EXPECT_TRUE(pressed.empty());
}

TEST_F(Scrolling, ATapPressesWhatTheWindowShows) {
    TapAt(530, 410);
    TapAt(730, 410, 4.0f); // a wobble under the drag threshold is still a tap
    EXPECT_EQ(pressed, (std::vector<std::string>{"Tile0", "Tile1"}));
    EXPECT_TRUE(At(TileRect(0), 440, 320)); // and it scrolled nothing
    h.Drag(530, 410, 530, 610, 0.25f);
    TapAt(530, 410);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Tile0", "Tile1", "Tile2"}));
}

TEST_F(Scrolling, TheBarShowsHowMuchThereIsAndWhereTheWindowStands) {
    const auto bar = [&] { return window().bar(); };
    ASSERT_TRUE(bar().has_value());
    const Rect track = bar()->track;
    EXPECT_NEAR(track.x + track.width, 840.0f - track.width, 1e-3f); // inside the right edge
    // The window shows 200 of 580 pixels of content, from its top.
    EXPECT_NEAR(bar()->thumb.height, track.height * 200.0f / 580.0f, 1e-3f);
    EXPECT_NEAR(bar()->thumb.y + bar()->thumb.height, track.y + track.height, 1e-3f);
    h.Drag(530, 310, 530, 700, 0.25f);
    h.Drag(530, 310, 530, 700, 0.25f);
    EXPECT_NEAR(bar()->thumb.y, track.y, 1e-3f);
    // Content that fits shows no bar; nor does a window told to show none.
    engine::GameObject* tile2 = h.Find("Tile2");
    for (const char* name : {"Tile2", "Tile3", "Tile4", "Tile5"})
        h.Find(name)->SetActive(false);
    EXPECT_TRUE(bar().has_value()); // the one row left stands above the window
    h.Drag(530, 495, 530, 5, 0.25f);
    EXPECT_FALSE(bar().has_value());
    tile2->SetActive(true);
    EXPECT_TRUE(bar().has_value());
    window().scrollbar = false;
    EXPECT_FALSE(bar().has_value());
}

TEST(ScrollRectShapes, EmptyOrFlatWindowsScrollNothingAndShowNothing) {
    // One window with no content, one squashed to no height over a button of its own.
    testsupport::Harness h;
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Empty", "components": [{"type": "RectTransform", "size_delta": [400, 200]}, {"type": "ScrollRect"}]},
        {"name": "Flat", "components": [{"type": "RectTransform", "anchored_position": [0, 200], "size_delta": [400, 0]},
                                        {"type": "ScrollRect"}], "children": [
          {"name": "Inside", "components": [{"type": "RectTransform", "size_delta": [100, 100]},
                                            {"type": "Image"}, {"type": "Button"}]}]}]}]})"));
    h.Step();
    auto* empty = h.Find("Empty")->GetComponent<engine::ScrollRect>();
    h.Drag(640, 300, 640, 700, 0.2f);
    EXPECT_EQ(empty->content(), nullptr);
    EXPECT_FALSE(empty->bar().has_value());
    int presses = 0;
    h.Find("Inside")->GetComponent<engine::Button>()->AddListener([&] { ++presses; });
    h.TouchDown(0, 640, 560);
    h.Step();
    h.TouchUp(0, 640, 560);
    h.Step();
    EXPECT_EQ(presses, 0); // nothing of it shows, so nothing of it takes a tap
}

} // namespace
