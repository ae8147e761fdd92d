// A behaviour whose scene lacks what it needs says so at debug level, once per place, and plays on.
#include "engine/core/Log.h"
#include "game/GameClasses.h"
#include "support/Harness.h"
#include "support/MiniScene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(MissingSceneObjects, AreOneDebugLinePerPlaceWhileTheGamePlaysOn) {
    testsupport::Harness h;
    engine::Log::StartCapture(engine::LogLevel::Debug);
    // The score label's behaviour on an object without a Text.
    ASSERT_TRUE(h.LoadText(testsupport::SceneText(
        "Test", {testsupport::Obj("TotalScore", {{{"type", "ScoreCollectin"}}})})));
    h.Step(5);
    const std::string line = "[targets] debug: ScoreCollectin::Update: no label";
    const auto& lines = engine::Log::Captured();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << "once, not once a frame";
    engine::Log::StartCapture(); // the harness's own capture level
    h.Step(1);
    EXPECT_FALSE(h.Logged("debug:")) << "tests and standard error see info and above";
}

} // namespace
