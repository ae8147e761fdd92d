// --frame-times: which frames are timed (the scene settled by frames and by running time, a
// scene change starting over) and the summary line.
#include "app/FrameTimes.h"

#include <gtest/gtest.h>

namespace {

using app::FrameTimes;

// Frames of `dt` seconds in `scene` from running time `now` until one is timed; the frames
// that ran before it.
int FramesUntilTimed(FrameTimes& t, const std::string& scene, double& now, double dt) {
    int frames = 0;
    while (!t.Timing(scene, now)) {
        now += dt;
        ++frames;
        if (frames > 100000) break;
    }
    return frames;
}

TEST(FrameTimes, TheSceneSettlesByFramesAndByRunningTime) {
    struct Case {
        double dt;
        int untimed;
    };
    // Fast frames wait out the seconds; slow ones the frame count, whichever comes later.
    for (const Case c : {Case{1.0 / 64.0, 192}, Case{0.5, FrameTimes::kSettleFrames}}) {
        SCOPED_TRACE(c.dt);
        FrameTimes t(3);
        double now = 0;
        EXPECT_EQ(FramesUntilTimed(t, "GamePlay", now, c.dt), c.untimed);
    }
}

TEST(FrameTimes, ASceneChangeStartsOverAndTheWindowEndsAfterNFrames) {
    FrameTimes t(3);
    double now = 0;
    FramesUntilTimed(t, "Mainmenu", now, 0.25);
    EXPECT_FALSE(t.Add(0.050));
    // The level comes: the main menu's frame is not counted and the settling starts again.
    EXPECT_EQ(FramesUntilTimed(t, "GamePlay", now, 0.25), FrameTimes::kSettleFrames);
    EXPECT_FALSE(t.Add(0.030));
    ASSERT_TRUE(t.Timing("GamePlay", now));
    EXPECT_FALSE(t.Add(0.010));
    ASSERT_TRUE(t.Timing("GamePlay", now));
    EXPECT_TRUE(t.Add(0.020));
    EXPECT_TRUE(t.done());
    EXPECT_FALSE(t.Timing("GamePlay", now)) << "nothing is timed after the window";
    EXPECT_EQ(t.Summary(1920, 864, 4), "frame times: 3 frames of 1920x864, 4 samples: median "
                                       "20.00 ms, fastest 10.00 ms, slowest 30.00 ms");
}

} // namespace
