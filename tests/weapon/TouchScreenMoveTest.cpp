// Touch aiming: the view follows the first finger's whole drag, within its limits, and ignores
// fingers moving in the bottom quarter of the screen. Driven through the input feed.
#include "weapon/TouchScreenMove.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "game/GameClasses.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <vector>

using game::TouchScreenMove;

namespace {

// Finger events go in through the harness, one a frame, and after each the test compares both the
// component's stored angles and the camera's actual rotation. A table of drags covers the limits,
// the ignored strip and the choice of finger; separate tests cover the inverted setting and a
// paused game. The camera starts turned by 10 and 30 degrees on purpose: the first run has to
// replace that with no rotation.
constexpr const char* kScene = R"({"scene": "Test", "objects": [
  {"name": "Player", "children": [
    {"name": "Main Camera", "transform": {"rotation": [10, 30, 0]},
     "components": [{"type": "Touch_ScreenMove"}]}]}
]})";

enum class Event { Down, Move, Up };

struct Feed {
    Event event;
    int finger;
    float x, y;
    float yaw, pitch; // the view after the frame that follows
};

struct AimCase {
    const char* label; // also the test name
    int screenHeight;
    std::vector<Feed> feed;
};

// Test listings show the case, not its bytes.
void PrintTo(const AimCase& c, std::ostream* os) {
    *os << c.label;
}

class TouchAiming : public ::testing::TestWithParam<AimCase> {
protected:
    void SetUp() override { game::ResetSharedState(); }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        engine::Screen::SetSize(1280, 720);
    }

    void Load(int width, int height) {
        // The screen size is set before the scene exists, and the frame stepped after loading is
        // the component's first run. Both pointers belong to the scene just loaded, so a second
        // Load has to fetch them again.
        engine::Screen::SetSize(width, height);
        ASSERT_TRUE(h.LoadText(kScene));
        h.Step();
        view = h.Find("Player/Main Camera");
        aim = view->GetComponent<TouchScreenMove>();
    }

    void ExpectView(float yaw, float pitch, const std::string& where) {
        EXPECT_NEAR(aim->xAngle, yaw, 1e-3f) << where;
        EXPECT_NEAR(aim->yAngle, pitch, 1e-3f) << where;
        // FromEuler takes pitch first and yaw second, the reverse of this helper's parameters.
        const glm::quat expected = engine::Transform::FromEuler(glm::vec3(pitch, yaw, 0.0f));
        // A quaternion and its negative are the same rotation, so the dot product may come out as
        // 1 or -1; its absolute value accepts both.
        EXPECT_NEAR(std::abs(glm::dot(view->transform().rotation(), expected)), 1.0f, 1e-5f)
            << where;
    }

    testsupport::Harness h;
    engine::GameObject* view = nullptr;
    TouchScreenMove* aim = nullptr;
};

TEST_P(TouchAiming, ViewFollowsTheFirstFingersDrag) {
    const AimCase& c = GetParam();
    Load(1920, c.screenHeight);
    ExpectView(0, 0, "first run: no rotation at all");
    for (size_t i = 0; i < c.feed.size(); ++i) {
        const Feed& f = c.feed[i];
        // One event for each frame, so the step number in a failure message names the table row.
        if (f.event == Event::Down) h.TouchDown(f.finger, f.x, f.y);
        if (f.event == Event::Move) h.TouchMove(f.finger, f.x, f.y);
        if (f.event == Event::Up) h.TouchUp(f.finger, f.x, f.y);
        h.Step();
        ExpectView(f.yaw, f.pitch, std::string(c.label) + ", step " + std::to_string(i));
    }
}

constexpr Event D = Event::Down, M = Event::Move, U = Event::Up;

// The full width is worth 200 degrees of yaw and the full height 90 of pitch: 480 of 1920 pixels
// turn 50 degrees, and 300 of 1080 turn 25, upwards being negative. Yaw stops at 70 either way,
// pitch at -26 and 20. In the threshold cases y = 270 is ignored and 271 counts; the drop from 600
// to 271 is worth 27.4 degrees and is cut to 20.
INSTANTIATE_TEST_SUITE_P(
    Drags, TouchAiming,
    ::testing::Values(
        AimCase{"YawClampedAndBack",
                1080,
                {{D, 0, 960, 600, 0, 0},
                 {M, 0, 1440, 600, 50, 0},
                 {M, 0, 1920, 600, 70, 0},
                 {M, 0, 960, 600, 0, 0},
                 {M, 0, 0, 600, -70, 0}}},
        AimCase{"PitchClampedBothWays",
                1080,
                {{D, 0, 960, 600, 0, 0},
                 {M, 0, 960, 900, 0, -25},
                 {M, 0, 960, 1000, 0, -26},
                 {M, 0, 960, 300, 0, 20}}},
        AimCase{"BottomQuarterThreshold",
                1080,
                {{D, 0, 960, 600, 0, 0}, {M, 0, 1440, 270, 0, 0}, {M, 0, 1440, 271, 50, 20}}},
        AimCase{"OddHeightThreshold",
                1081,
                {{D, 0, 960, 600, 0, 0}, {M, 0, 1440, 270, 0, 0}, {M, 0, 1440, 271, 50, 20}}},
        AimCase{"BegunInBottomQuarter",
                1080,
                {{D, 0, 960, 100, 0, 0}, {M, 0, 960, 200, 0, 0}, {M, 0, 1440, 400, 50, -25}}},
        AimCase{"AnglesPersistBetweenTouches",
                1080,
                {{D, 0, 960, 600, 0, 0},
                 {M, 0, 1440, 600, 50, 0},
                 {U, 0, 1440, 600, 50, 0},
                 {D, 0, 960, 600, 50, 0},
                 {M, 0, 864, 600, 40, 0}}},
        AimCase{"OnlyTheFirstFinger",
                1080,
                {{D, 0, 960, 600, 0, 0},
                 {D, 1, 200, 600, 0, 0},
                 {M, 1, 1900, 1000, 0, 0},
                 {M, 0, 1440, 600, 50, 0}}}),
    [](const auto& info) { return std::string(info.param.label); });

// PPINPUT_TOGGLE 1 turns the view the other way on both axes, within the same limits; 0 (the
// default) leaves the table above exactly as it is.
TEST_F(TouchAiming, TheInvertedDragTurnsBothAxesTheOtherWay) {
    struct Turn {
        float yaw, pitch;
    };
    // Indexed by the bool: 0 holds the normal drag, 1 the inverted one.
    Turn seen[2];
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "as set");
        TouchScreenMove::invertDrag = inverted;
        Load(1920, 1080);
        h.TouchDown(0, 960, 600);
        h.Step();
        // 288 pixels to the right are 30 degrees, 120 pixels up are 10.
        h.TouchMove(0, 1248, 720);
        h.Step();
        seen[inverted] = {aim->xAngle, aim->yAngle};
        // Measured from the first touch, this is 100 degrees of yaw and 40 of pitch. The pitch
        // limits are not symmetrical, so the inverted drag ends at 20, not 26.
        h.TouchMove(0, 1920, 1080); // far enough to reach both limits
        h.Step();
        ExpectView(inverted ? -70.0f : 70.0f, inverted ? 20.0f : -26.0f, "at the limits");
        // The finger is lifted before the next pass puts the same finger down again.
        h.TouchUp(0, 1920, 1080);
        h.Step();
    }
    EXPECT_NEAR(seen[0].yaw, 30.0f, 1e-3f);
    EXPECT_NEAR(seen[0].pitch, -10.0f, 1e-3f);
    EXPECT_EQ(seen[1].yaw, -seen[0].yaw);
    EXPECT_EQ(seen[1].pitch, -seen[0].pitch);
}

TEST_F(TouchAiming, TurnsWhileThePauseHoldsTime) {
    Load(1920, 1080);
    engine::Time::SetTimeScale(0.0f);
    // 480 pixels across and 300 up, the same turn as in the table, although game time stands
    // still.
    h.Drag(960, 600, 1440, 900, 0.25f);
    ExpectView(50, -25, "paused drag");
}

} // namespace
