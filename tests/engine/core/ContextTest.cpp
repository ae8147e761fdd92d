// The engine's state lives in its context: a new engine starts from a fresh program's state, an
// engine that ends leaves nothing behind, and a scene build starts the scene state over.
#include "engine/core/Context.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSettings.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Context;
using engine::Screen;
using engine::Time;

// What one engine changed, seen from the engine that runs beside or after it.
void Dirty() {
    Time::SetTimeScale(0.25f);
    Time::BeginFrame(0.5f);
    Screen::SetSize(640, 480);
}

void ExpectFresh() {
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_DOUBLE_EQ(Time::UnscaledNow(), 0.0);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
}

TEST(Context, EachEngineHasItsOwnStateAndLeavesNothingBehind) {
    auto first = std::make_unique<engine::Engine>();
    Dirty();
    {
        engine::Engine second;
        ExpectFresh();
        Screen::SetSize(100, 100);
    }
    EXPECT_EQ(Screen::width(), 640) << "the outer engine's state is current again";
    EXPECT_EQ(Time::frameCount(), 1);
    first.reset();
    engine::Engine third;
    ExpectFresh();
}

TEST(Context, OneThatEndsOutOfTurnLeavesTheOthersChained) {
    auto outer = std::make_unique<Context>();
    Screen::SetSize(300, 200);
    auto middle = std::make_unique<Context>();
    Screen::SetSize(400, 200);
    auto inner = std::make_unique<Context>();
    Screen::SetSize(500, 200);

    middle.reset();
    EXPECT_EQ(Screen::width(), 500);
    inner.reset();
    EXPECT_EQ(Screen::width(), 300) << "past the one that already ended";
    outer.reset();
}

TEST(Context, ASceneBuildStartsTheSceneStateFromItsDefaults) {
    testsupport::Harness h;
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "settings": {"fog": false, "fog_end": 40},
        "objects": []})"));
    EXPECT_FALSE(engine::RenderSettings::Current().fog);
    EXPECT_FLOAT_EQ(engine::RenderSettings::Current().fogEnd, 40.0f);
    engine::RenderSettings::Current().fogStart = 1.0f; // as a behaviour may set it
    h.Step();
    Screen::SetSize(800, 600);

    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": []})"));
    const engine::RenderSettings defaults;
    EXPECT_TRUE(engine::RenderSettings::Current().fog);
    EXPECT_FLOAT_EQ(engine::RenderSettings::Current().fogEnd, defaults.fogEnd);
    EXPECT_FLOAT_EQ(engine::RenderSettings::Current().fogStart, defaults.fogStart);
    EXPECT_EQ(Screen::width(), 800) << "state that no scene sets outlives the scene";
    EXPECT_GT(Time::frameCount(), 0);
}

} // namespace
