// Rectangles resolved to screen pixels through anchors, pivots, sizes, the canvas scaler and
// grid layouts; slider clamping.
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Screen;

::testing::AssertionResult Same(const Rect& got, const Rect& want) {
    // A thousandth of a pixel absorbs float rounding from scaling. The comparisons are written as
    // "less than", so a NaN in any field makes them false and the check fails instead of passing.
    const float eps = 1e-3f;
    if (std::abs(got.x - want.x) < eps && std::abs(got.y - want.y) < eps &&
        std::abs(got.width - want.width) < eps && std::abs(got.height - want.height) < eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.x << ", " << got.y << ", " << got.width << ", " << got.height
           << "), want (" << want.x << ", " << want.y << ", " << want.width << ", " << want.height
           << ")";
}

// Shared base for the canvas tests. Each test gets its own harness and world, but the screen size
// is static and outlives them, so it is set both before and after every test; otherwise a test
// ending at 1920 x 1080 would change the next one's results.
class Layout : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1280, 720); }
    void TearDown() override { Screen::SetSize(1280, 720); }

    // Creates the canvas on the first call and returns the same object afterwards, so a test may
    // call this repeatedly and still build everything under one canvas.
    engine::GameObject* canvasObject() {
        if (!canvas_) {
            canvas_ = h.world().CreateObject("Canvas");
            canvas_->AddComponent<engine::Canvas>(); // reference 1280 x 720, matching the width
        }
        return canvas_;
    }

    testsupport::Harness h;
    engine::GameObject* canvas_ = nullptr;
};

struct RtValues {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};

struct Box {
    // Empty is different from default values: the test then adds no RectTransform at all, which
    // exercises the fallback of filling the parent.
    std::optional<RtValues> rt; // none: the object has no RectTransform
    float scale = 1.0f;
};

RtValues Rt(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
            glm::vec2 size) {
    return RtValues{anchorMin, anchorMax, pivot, position, size};
}

// The same chain is measured at two screen sizes. Both have the reference's 16:9 shape, so each
// number in the second rectangle is 1.5 times its counterpart in the first.
struct RectCase {
    const char* name;
    std::vector<Box> chain; // from the canvas's child down to the object measured
    Rect at1280x720;        // canvas scale 1
    Rect at1920x1080;       // canvas scale 1.5
};

// GoogleTest finds this by argument lookup and prints the case's name instead of dumping the
// struct's raw bytes.
void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.name;
}

class Rects : public Layout, public ::testing::WithParamInterface<RectCase> {};

// Builds the chain by making each box the child of the one before it, so the loop leaves the
// deepest object in "at", and that is the one measured.
TEST_P(Rects, ResolveToPixelsAtTwoScreenSizes) {
    const RectCase& c = GetParam();
    engine::GameObject* at = canvasObject();
    for (const Box& box : c.chain) {
        at = h.world().CreateObject("Box", at);
        if (box.rt) {
            auto* rt = at->AddComponent<RectTransform>();
            rt->anchorMin = box.rt->anchorMin;
            rt->anchorMax = box.rt->anchorMax;
            rt->pivot = box.rt->pivot;
            rt->anchoredPosition = box.rt->anchoredPosition;
            rt->sizeDelta = box.rt->sizeDelta;
        }
        // The scale is applied to boxes without a RectTransform too, since it lives on the
        // object's ordinary transform.
        at->transform().SetLocalScale(glm::vec3(box.scale));
    }
    EXPECT_TRUE(Same(RectTransform::ScreenRectOf(*at), c.at1280x720)) << c.name;
    // Nothing is rebuilt or stepped between the two measurements, so the rectangle has to follow
    // the current screen size at the moment it is asked for.
    Screen::SetSize(1920, 1080);
    EXPECT_TRUE(Same(RectTransform::ScreenRectOf(*at), c.at1920x1080)) << c.name;
}

// Centred on (640, 360) at scale 1: the left edge is 640 - 100 = 540 and the bottom edge is 360 -
// 50 = 310.
const RtValues kCentre = Rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
// Screen y grows upwards, so the -10 offset moves down from the top edge: the top is at 720 - 10 =
// 710 and the bottom at 710 - 50 = 660.
const RtValues kTopLeft = Rt({0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50});

// With separated anchors, sizeDelta is added to the anchored span: 1280 - 40 = 1240 wide leaves 20
// on each side. The corner child ends at its parent's right edge, 110, so it starts at 90. Halving
// about the centre pivot gives 640 - 50 = 590, while a half-scaled parent pivoted at the origin
// turns the child's offset of 100 into 50. Test names come from the index because GoogleTest names
// cannot hold spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Layout, Rects,
    ::testing::Values(
        RectCase{"centred point anchors", {{kCentre}}, {540, 310, 200, 100}, {810, 465, 300, 150}},
        RectCase{"stretched with margins",
                 {{Rt({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20})}},
                 {20, 10, 1240, 700},
                 {30, 15, 1860, 1050}},
        RectCase{"top-left corner, pivot at its top-left",
                 {{kTopLeft}},
                 {10, 660, 100, 50},
                 {15, 990, 150, 75}},
        RectCase{"right half along the bottom edge",
                 {{Rt({0.5f, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {0, 80})}},
                 {640, 20, 640, 80},
                 {960, 30, 960, 120}},
        RectCase{"child in its parent's bottom-right corner",
                 {{kTopLeft}, {Rt({1, 0}, {1, 0}, {1, 0}, {0, 0}, {20, 20})}},
                 {90, 660, 20, 20},
                 {135, 990, 30, 30}},
        RectCase{"an object without a RectTransform fills its parent",
                 {{kCentre}, {std::nullopt}},
                 {540, 310, 200, 100},
                 {810, 465, 300, 150}},
        RectCase{"scale shrinks about the pivot",
                 {{kCentre, 0.5f}},
                 {590, 335, 100, 50},
                 {885, 502.5f, 150, 75}},
        RectCase{"a parent's scale shrinks its children's offsets too",
                 {{Rt({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}), 0.5f},
                  {Rt({0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100})}},
                 {50, 50, 50, 50},
                 {75, 75, 75, 75}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The blend is geometric, not an average of the two ratios: 2560 x 720 has ratios 2 and 1, and a
// match of 0.5 gives sqrt(2 * 1), about 1.414, where a plain mean would give 1.5. Match 0 follows
// the width alone and match 1 the height alone.
TEST_F(Layout, CanvasScaleFactorBlendsWidthAndHeight) {
    struct {
        int w, h;
        float match;
        float factor;
    } cases[] = {
        {1280, 720, 0.0f, 1.0f},           {1920, 1080, 0.0f, 1.5f},
        {1920, 1080, 1.0f, 1.5f},          {2560, 720, 0.0f, 2.0f},
        {2560, 720, 1.0f, 1.0f},           {2560, 720, 0.5f, std::sqrt(2.0f)},
        {640, 720, 0.5f, std::sqrt(0.5f)}, {1280, 1440, 2.0f, 2.0f}, // match clamps to 1
    };
    auto* canvas = canvasObject()->GetComponent<engine::Canvas>();
    for (const auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        canvas->SetMatch(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5f)
            << c.w << "x" << c.h << " match " << c.match;
    }
    // The screen is still 1280 x 1440 with a match that gave 2 in the last case, so a factor of 1
    // here can only come from switching the scaling off.
    canvas->scaleWithScreen = false;
    EXPECT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(Layout, BadReferenceResolutionIsReportedAndKept) {
    auto* canvas = canvasObject()->GetComponent<engine::Canvas>();
    // One zero component rejects the whole vector: the old width and height both stay, and the
    // refusal is logged. A zero width would otherwise end up as a divisor in the scale factor.
    canvas->SetReferenceResolution({0, 720});
    EXPECT_EQ(canvas->referenceResolution(), glm::vec2(1280, 720));
    EXPECT_TRUE(h.Logged("[ui] a canvas's reference resolution must be positive"));
}

TEST_F(Layout, FontSizeScalesWithTheCanvas) {
    auto* text = h.world().CreateObject("Label", canvasObject())->AddComponent<engine::Text>();
    text->fontSize = 20;
    EXPECT_FLOAT_EQ(text->pixelFontSize(), 20.0f);
    Screen::SetSize(1920, 1080);
    // Only the pixel size follows the canvas, 20 * 1.5 = 30; the fontSize field is not set again
    // after the resize.
    EXPECT_FLOAT_EQ(text->pixelFontSize(), 30.0f);
}

// A 400 x 300 grid in the screen's top-left corner; cells 100 x 50, spacing 10 x 5, padding
// 5 on the left and 8 at the top. Child 1 is inactive and takes no cell.
class Grid : public Layout {
protected:
    void SetUp() override {
        // The base set-up must run as well, because this override replaces it and the expected
        // pixels assume a 1280 x 720 screen.
        Layout::SetUp();
        gridObject = h.world().CreateObject("Grid", canvasObject());
        auto* rt = gridObject->AddComponent<RectTransform>();
        // Anchors and pivot all at the top-left corner pin the grid there, so it covers x 0..400
        // and y 420..720.
        rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0, 1);
        rt->sizeDelta = {400, 300};
        grid = gridObject->AddComponent<engine::GridLayoutGroup>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 5};
        grid->padding = {5, 0, 8, 0};
        for (int i = 0; i < 5; ++i) {
            auto* child = h.world().CreateObject("Tile" + std::to_string(i), gridObject);
            // The out-of-place position would show up in the measured rectangles if the grid
            // failed to override it.
            child->AddComponent<RectTransform>()->anchoredPosition = {999,
                                                                      999}; // driven by the grid
            tiles.push_back(child);
        }
        tiles[1]->SetActive(false);
    }

    engine::GameObject* gridObject = nullptr;
    engine::GridLayoutGroup* grid = nullptr;
    std::vector<engine::GameObject*> tiles;
};

// Slots are counted over active children only: tiles 0, 2 and 3 fill the first row and tile 4
// starts the second. The first cell's bottom is 720 - 8 - 50 = 662; columns step by 100 + 10 and
// rows by 50 + 5, giving 607 for the second row.
TEST_F(Grid, LaysActiveChildrenRowByRowFromTheTopLeft) {
    grid->constraintCount = 3;
    EXPECT_EQ(grid->SlotOf(*tiles[1]), -1);
    EXPECT_TRUE(Same(RectTransform::ScreenRectOf(*tiles[0]), {5, 662, 100, 50}));
    EXPECT_TRUE(Same(RectTransform::ScreenRectOf(*tiles[2]), {115, 662, 100, 50}));
    EXPECT_TRUE(Same(RectTransform::ScreenRectOf(*tiles[3]), {225, 662, 100, 50}));
    EXPECT_TRUE(Same(RectTransform::ScreenRectOf(*tiles[4]), {5, 607, 100, 50}));

    Screen::SetSize(1920, 1080); // canvas scale 1.5
    EXPECT_TRUE(Same(RectTransform::ScreenRectOf(*tiles[0]), {7.5f, 993, 150, 75}));
    EXPECT_TRUE(Same(RectTransform::ScreenRectOf(*tiles[4]), {7.5f, 910.5f, 150, 75}));
}

TEST_F(Grid, FlexibleColumnsFitTheWidth) {
    // Zero means no fixed column count, so it is worked out from the width left after padding. One
    // spacing is added before dividing because n columns need only n - 1 gaps, and the result is
    // rounded down.
    grid->constraintCount = 0;
    EXPECT_EQ(grid->columnCount(), 3); // (395 + 10) / 110
    gridObject->GetComponent<RectTransform>()->sizeDelta.x = 445;
    EXPECT_EQ(grid->columnCount(), 4); // (440 + 10) / 110 is 4.09
    // With four columns tile 4, in slot 3, moves up to the end of the first row: 5 + 3 * 110 =
    // 335.
    EXPECT_TRUE(Same(RectTransform::ScreenRectOf(*tiles[4]), {335, 662, 100, 50}));
}

TEST_F(Grid, ChildAlignmentCentresTheBlockOfCells) {
    // Four active tiles in three columns make two rows, and the whole block is centred, not each
    // row. The first cell's bottom is 720 - 8 - 93.5 - 50 = 568.5.
    grid->constraintCount = 3;
    grid->childAlignment = engine::Alignment::MiddleCenter;
    // Block 320 x 105 in 395 x 292: starts 37.5 right of the padding and 93.5 below it.
    EXPECT_TRUE(Same(RectTransform::ScreenRectOf(*tiles[0]), {42.5f, 568.5f, 100, 50}));
}

// The new child follows four active tiles, so it gets slot 4: second row, second column. It is
// given no RectTransform here, yet the grid still places it; once the grid is disabled it falls
// back to filling its parent.
TEST_F(Grid, ATileAddedLaterTakesTheNextCell) {
    grid->constraintCount = 3;
    auto* late = h.world().CreateObject("Late", gridObject);
    EXPECT_TRUE(Same(RectTransform::ScreenRectOf(*late), {115, 607, 100, 50}));
    grid->SetEnabled(false); // no longer driven: its own (default) rectangle
    EXPECT_TRUE(Same(RectTransform::ScreenRectOf(*late), {0, 420, 400, 300}));
}

struct SliderCase {
    float min, max;
    bool whole;
    float set;
    float value, fraction;
};

// Covers clamping at both ends, rounding to whole numbers and the fill fraction, which is taken
// from the settled value: 3.6 becomes 4 and fills 0.4. With equal limits the range has no length,
// and the fraction is 0 instead of a division by zero.
TEST(Slider, KeepsItsValueInRange) {
    const SliderCase cases[] = {
        {0, 5, false, 7, 5, 1},       {0, 5, false, -1, 0, 0},      {0, 5, false, 2.5f, 2.5f, 0.5f},
        {0, 10, true, 3.4f, 3, 0.3f}, {0, 10, true, 3.6f, 4, 0.4f}, {1, 3, false, 2, 2, 0.5f},
        {2, 2, false, 5, 2, 0},
    };
    for (const SliderCase& c : cases) {
        engine::Slider s;
        s.SetMinValue(c.min);
        s.SetMaxValue(c.max);
        s.SetWholeNumbers(c.whole);
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.value) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_FLOAT_EQ(s.fillFraction(), c.fraction) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST(Slider, FillingFrameByFrameStopsExactlyAtTheEnd) {
    engine::Slider s;
    s.SetMaxValue(5);
    int frames = 0;
    // Comparing floats for equality works because the last step overshoots and is clamped to
    // exactly 5. The cap on frames ends the loop if that ever stops being so. Five units at a
    // sixtieth per frame take 300 frames, give or take one for accumulated rounding.
    while (s.value() != 5.0f && frames < 1000) {
        s.SetValue(s.value() + 1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(s.value(), 5.0f);
    EXPECT_NEAR(frames, 300, 1);
}

// The loaded 2.6 is rounded to 3 under the loaded limits, and the fill takes 3 / 5 of the bar's
// 500 pixels, 300, growing from the left edge at 640 - 250 = 390.
TEST_F(Layout, SliderFromASceneSettlesItsValuesAndDrivesItsFill) {
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "components": [
          {"type": "RectTransform", "size_delta": [500, 20]},
          {"type": "Slider", "value": 2.6, "max_value": 5, "whole_numbers": true,
           "fill_rect": "@./Fill#RectTransform"}],
         "children": [{"name": "Fill", "components": [
           {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
           {"type": "Image"}]}]}]}]})"));
    auto* slider = h.Find("UI/Bar")->GetComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    EXPECT_TRUE(Same(RectTransform::ScreenRectOf(*h.Find("UI/Bar/Fill")), {390, 350, 300, 20}));
    slider->SetValue(5);
    // Measured straight after the value changes, with no frame stepped between, so the fill has to
    // be up to date at once.
    EXPECT_TRUE(Same(RectTransform::ScreenRectOf(*h.Find("UI/Bar/Fill")), {390, 350, 500, 20}));
}

} // namespace
