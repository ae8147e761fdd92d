// The pilot's pace: the expert pace's reaction times and aim errors keep to their documented
// spread, come from the seed alone, and the fast pace changes nothing; the typical pace's finger
// keeps to its figures.
#include "app/Pace.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Named returns a copy of the pace, so setting the seed here changes this one only. The seed has
// to be in place before a PaceKeeper is built from it.
app::Pace Human(unsigned seed) {
    app::Pace p = *app::Pace::Named("human");
    p.seed = seed;
    return p;
}

// Names match by exact case: "Human" and the empty string give no pace, where "human" gives the
// expert one.
TEST(Pace, NamesAreFastTypicalExpertAndIdleOnly) {
    EXPECT_FALSE(app::Pace::Named("fast")->expert);
    EXPECT_FALSE(app::Pace::Named("fast")->typical);
    EXPECT_TRUE(app::Pace::Named("expert")->expert);
    EXPECT_TRUE(app::Pace::Named("human")->expert) << "the expert pace's older name";
    EXPECT_TRUE(app::Pace::Named("typical")->typical);
    EXPECT_FALSE(app::Pace::Named("typical")->expert);
    EXPECT_TRUE(app::Pace::Named("idle")->idle);
    EXPECT_FALSE(app::Pace::Named("Human").has_value());
    EXPECT_FALSE(app::Pace::Named("").has_value());
}

// With 20000 draws a share of 0.9 strays by about 0.002 (the root of 0.9 * 0.1 / 20000), so the
// tolerance of 0.01 is almost five times the expected scatter. The fixed seed also makes every run
// draw the same errors.
TEST(Pace, NineAimsInTenLandWithinTheErrorRadius) {
    app::PaceKeeper keeper(Human(7));
    keeper.StartLevel(1);
    int on = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const app::ViewAngles e = keeper.DrawError();
        // The comparison adds 1 for a draw within radius 1.0 and 0 otherwise. The radius is taken
        // over yaw and pitch together, not for each axis.
        on += std::hypot(e.yaw, e.pitch) <= 1.0f;
    }
    EXPECT_NEAR(on / double(draws), 0.9, 0.01);
}

TEST(Pace, TheFastPaceAimsExactlyAndFiresAtOnce) {
    engine::World world;
    engine::GameObject& bottle = *world.CreateObject("Bottle");
    app::PaceKeeper keeper(*app::Pace::Named("fast"));
    keeper.StartLevel(3);
    // The angles are compared for exact equality, so the fast pace has to hand the wanted angles
    // back untouched, without even a rounding error.
    const app::ViewAngles a = keeper.Aim(bottle, {12.0f, -3.0f}, 60.0f);
    EXPECT_EQ(a.yaw, 12.0f);
    EXPECT_EQ(a.pitch, -3.0f);
    EXPECT_TRUE(keeper.ReadyToFire(0.0));
}

// The reaction is counted from the first moment a shot could go, then from each shot; the aim
// off the bottle stays put for one target and is drawn afresh after a shot.
TEST(Pace, AHumanWaitsItsReactionForEachTarget) {
    engine::World world;
    engine::GameObject& bottle = *world.CreateObject("Bottle");
    // Forty seeds are tried because the limits must hold for whatever reaction is drawn, not just
    // for one lucky draw.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        app::PaceKeeper keeper(Human(seed));
        keeper.StartLevel(2);
        const app::ViewAngles first = keeper.Aim(bottle, {0.0f, 0.0f}, 60.0f);
        const app::ViewAngles again = keeper.Aim(bottle, {0.0f, 0.0f}, 60.0f);
        EXPECT_EQ(first.yaw, again.yaw);
        EXPECT_EQ(first.pitch, again.pitch);
        // This first call starts the clock at 10.0. Not ready at 10.79 and ready at 11.21 puts the
        // reaction between 0.79 and 1.21 seconds.
        EXPECT_FALSE(keeper.ReadyToFire(10.0));
        EXPECT_FALSE(keeper.ReadyToFire(10.79));
        EXPECT_TRUE(keeper.ReadyToFire(11.21));
        // The shot at 11.21 restarts the wait, and the same limits follow from it: 12.0 is 0.79
        // seconds later and 12.42 is 1.21 seconds later.
        keeper.Fired(11.21);
        keeper.Aim(bottle, {0.0f, 0.0f}, 60.0f);
        EXPECT_FALSE(keeper.ReadyToFire(12.0));
        EXPECT_TRUE(keeper.ReadyToFire(12.42));
    }
}

// The error is a share of the view: a scope that narrows the view 4 times narrows it 4 times.
TEST(Pace, AScopeNarrowsTheAimError) {
    engine::World world;
    engine::GameObject& bottle = *world.CreateObject("Bottle");
    // Both keepers have the same seed and level, so they draw the same error and differ only by
    // the field of view, 60 against 15 degrees. The wanted angles are zero, so what Aim returns is
    // the error itself.
    app::PaceKeeper wide(Human(9)), zoomed(Human(9));
    wide.StartLevel(1);
    zoomed.StartLevel(1);
    const app::ViewAngles a = wide.Aim(bottle, {}, 60.0f), b = zoomed.Aim(bottle, {}, 15.0f);
    EXPECT_NEAR(a.yaw, 4.0f * b.yaw, 1e-5f);
    EXPECT_NEAR(a.pitch, 4.0f * b.pitch, 1e-5f);
}

// Keepers a and b share seed and level and must agree exactly; c differs by its seed alone, so a
// different yaw shows that the seed reaches the draw.
TEST(Pace, TheSameSeedAndLevelGiveTheSameAims) {
    engine::World world;
    engine::GameObject& bottle = *world.CreateObject("Bottle");
    app::PaceKeeper a(Human(5)), b(Human(5)), c(Human(6));
    a.StartLevel(4);
    b.StartLevel(4);
    c.StartLevel(4);
    const app::ViewAngles x = a.Aim(bottle, {}, 60.0f), y = b.Aim(bottle, {}, 60.0f),
                          z = c.Aim(bottle, {}, 60.0f);
    EXPECT_EQ(x.yaw, y.yaw);
    EXPECT_NE(x.yaw, z.yaw);
}

// Returns a keeper with its level already started, ready to draw from. Tests that go on drawing
// from it advance its random sequence, so the order of draws within a test affects the values.
app::PaceKeeper Typical(unsigned seed) {
    app::Pace p = *app::Pace::Named("typical");
    p.seed = seed;
    app::PaceKeeper keeper(p);
    keeper.StartLevel(1);
    return keeper;
}

// 400 pixels per inch over 25.4 is 15.75 pixels per millimetre at a height of 1080. The figure
// scales with the window's height: 720 gives 10.5, so 1.5 mm is 15.75 pixels there.
TEST(TypicalHand, AMillimetreOfFingerIsAPhonesPixelsScaledToTheWindow) {
    // 400 pixels per inch on a phone 1080 pixels high: 1.5 mm is 23.6 pixels there.
    EXPECT_NEAR(1.5f * app::TypicalHand::PixelsPerMillimetre(1080), 23.62f, 0.01f);
    EXPECT_NEAR(1.5f * app::TypicalHand::PixelsPerMillimetre(720), 15.75f, 0.01f);
    EXPECT_NEAR(app::TypicalHand::PixelsPerMillimetre(2160),
                2.0f * app::TypicalHand::PixelsPerMillimetre(1080), 1e-4f);
}

TEST(TypicalHand, AnAimedDragOvershootsAndEndsAboutOneAndAHalfMillimetresOff) {
    // A drag 300 pixels to the right on a 720-pixel-high window, many times over.
    app::PaceKeeper keeper = Typical(3);
    const glm::vec2 from{400.0f, 400.0f}, to{700.0f, 400.0f};
    const int draws = 20000;
    double along = 0.0, across = 0.0, across2 = 0.0;
    for (int i = 0; i < draws; ++i) {
        // The true marks an aimed drag; the test below passes false for a correction, which has a
        // different error.
        const glm::vec2 end = app::TypicalHand::DragEnd(keeper, from, to, true, 720);
        along += end.x - from.x;
        across += end.y - from.y;
        across2 += (end.y - from.y) * (end.y - from.y);
    }
    EXPECT_NEAR(along / draws, 300.0 * 1.08, 1.0) << "8% too far on average";
    EXPECT_NEAR(across / draws, 0.0, 0.5);
    // The mean across the drag is close to zero, as checked above, so the root of the mean square
    // serves as the standard deviation. About 15.75 pixels are expected.
    const double sd = std::sqrt(across2 / draws);
    EXPECT_NEAR(sd, 1.5 * app::TypicalHand::PixelsPerMillimetre(720), 0.3);
}

TEST(TypicalHand, ACorrectionsErrorGrowsWithItsLength) {
    app::PaceKeeper keeper = Typical(4);
    // Measures the scatter across a horizontal drag of the given length, where any deviation from
    // y = 400 is error.
    auto spread = [&](float length) {
        double sum2 = 0.0;
        const int draws = 10000;
        for (int i = 0; i < draws; ++i) {
            const glm::vec2 end =
                app::TypicalHand::DragEnd(keeper, {500, 400}, {500 + length, 400}, false, 720);
            sum2 += (end.y - 400.0f) * (end.y - 400.0f);
        }
        return std::sqrt(sum2 / draws);
    };
    const double tremor = 0.1 * app::TypicalHand::PixelsPerMillimetre(720);
    EXPECT_NEAR(spread(0.0f), tremor, 0.05);
    // The two parts add up directly: 4 pixels for the length plus 1.05 of tremor is 5.05. Adding
    // them as squares would give about 4.1, which the tolerance rejects.
    EXPECT_NEAR(spread(20.0f), 0.2 * 20.0 + tremor, 0.2);
}

TEST(TypicalHand, ItsTimesKeepToThePublishedFigures) {
    app::PaceKeeper keeper = Typical(5);
    double choice = 0.0;
    const int draws = 5000;
    for (int i = 0; i < draws; ++i) {
        const double c = app::TypicalHand::ChoiceDelay(keeper);
        // ASSERT stops at the first draw out of range rather than reporting thousands of them.
        ASSERT_GE(c, 0.25 + 0.2);
        ASSERT_LE(c, 0.25 + 0.8);
        choice += c;
        const double aimed = app::TypicalHand::AimedTouch(keeper);
        ASSERT_GE(aimed, 0.5);
        ASSERT_LE(aimed, 1.0);
    }
    // The mean of 0.65 lies below the middle of the range 0.45 to 1.05, so a uniform draw over
    // that range would fail here.
    EXPECT_NEAR(choice / draws, 0.25 + 0.4, 0.01) << "a reaction and a choice reaction";
}

TEST(TypicalHand, TheSameSeedAndLevelGiveTheSameHand) {
    app::PaceKeeper a = Typical(8), b = Typical(8), c = Typical(9);
    const glm::vec2 x = app::TypicalHand::DragEnd(a, {0, 0}, {100, 0}, true, 720);
    const glm::vec2 y = app::TypicalHand::DragEnd(b, {0, 0}, {100, 0}, true, 720);
    const glm::vec2 z = app::TypicalHand::DragEnd(c, {0, 0}, {100, 0}, true, 720);
    EXPECT_EQ(x, y);
    EXPECT_NE(x, z);
}

} // namespace
