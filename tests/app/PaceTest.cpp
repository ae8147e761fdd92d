// The pilot's pace: the human pace's reaction times and aim errors keep to their documented
// spread, come from the seed alone, and the fast pace changes nothing.
#include "app/Pace.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

app::Pace Human(unsigned seed) {
    app::Pace p = *app::Pace::Named("human");
    p.seed = seed;
    return p;
}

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

TEST(Pace, NineAimsInTenLandWithinTheErrorRadius) {
    app::PaceKeeper keeper(Human(7));
    keeper.StartLevel(1);
    int on = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const app::ViewAngles e = keeper.DrawError();
        on += std::hypot(e.yaw, e.pitch) <= 1.0f;
    }
    EXPECT_NEAR(on / double(draws), 0.9, 0.01);
}

TEST(Pace, TheFastPaceAimsExactlyAndFiresAtOnce) {
    engine::World world;
    engine::GameObject& bottle = *world.CreateObject("Bottle");
    app::PaceKeeper keeper(*app::Pace::Named("fast"));
    keeper.StartLevel(3);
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
    for (unsigned seed = 1; seed <= 40; ++seed) {
        app::PaceKeeper keeper(Human(seed));
        keeper.StartLevel(2);
        const app::ViewAngles first = keeper.Aim(bottle, {0.0f, 0.0f}, 60.0f);
        const app::ViewAngles again = keeper.Aim(bottle, {0.0f, 0.0f}, 60.0f);
        EXPECT_EQ(first.yaw, again.yaw);
        EXPECT_EQ(first.pitch, again.pitch);
        EXPECT_FALSE(keeper.ReadyToFire(10.0));
        EXPECT_FALSE(keeper.ReadyToFire(10.79));
        EXPECT_TRUE(keeper.ReadyToFire(11.21));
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
    app::PaceKeeper wide(Human(9)), zoomed(Human(9));
    wide.StartLevel(1);
    zoomed.StartLevel(1);
    const app::ViewAngles a = wide.Aim(bottle, {}, 60.0f), b = zoomed.Aim(bottle, {}, 15.0f);
    EXPECT_NEAR(a.yaw, 4.0f * b.yaw, 1e-5f);
    EXPECT_NEAR(a.pitch, 4.0f * b.pitch, 1e-5f);
}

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

} // namespace
