// Every level's rules as a player sees them: the level is started the way --level starts it on
// the real scenes, its start message read, START tapped, and the play overlay's clock and
// bullet count read, each against the rule table.
#include "app/LevelShortcut.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "progress/LevelRules.h"
#include "progress/PPs.h"
#include "support/Harness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

namespace {

// The clock as a player reads it, " MM : SS", in seconds; -1 for any other text. The seconds
// are rounded, so a clock just under a minute reads " 00 : 60": sixty seconds all the same.
int ShownSeconds(const std::string& text) {
    static const std::regex clock(R"( (\d\d) : (\d\d))");
    std::smatch parts;
    if (!std::regex_match(text, parts, clock)) return -1;
    return std::stoi(parts[1]) * 60 + std::stoi(parts[2]);
}

TEST(LevelRulesOnScreen, EveryLevelShowsTheTimeAndBulletsOfItsRow) {
    testsupport::TempFolder folder{"shardwick-rules"};
    engine::Prefs::Open(folder / "prefs.json");
    testsupport::Harness h;
    h.pressStartMessage = false; // START is tapped below, as a player taps it
    for (int level = 1; level <= game::PPs::TOTAL_LEVEL; ++level) {
        const game::LevelRule& rule = game::kLevelRules[level - 1];
        SCOPED_TRACE("level " + std::to_string(level));
        h.engine().AddSystem(std::make_unique<app::LevelShortcut>(level));
        ASSERT_TRUE(h.LoadScene("Mainmenu"));
        h.Step(3); // the game start, the choice, the level's first frame
        ASSERT_EQ(h.engine().scenes().activeSceneName(), "GamePlay");

        EXPECT_EQ(h.Label("txtStartLevel"), "LEVEL " + std::to_string(level));
        EXPECT_EQ(h.Label("txtStartTime"), std::to_string(rule.time) + " s");
        EXPECT_EQ(h.Label("txtStartBottles"), std::to_string(rule.bottles));
        EXPECT_EQ(h.Label("txtStartBullets"), std::to_string(rule.bullets));

        ASSERT_TRUE(h.Tap("btnStart"));
        EXPECT_EQ(h.Label("txtStartTime"), "") << "the start message is still up";
        EXPECT_EQ(ShownSeconds(h.Label("txttimner")), rule.time) << h.Label("txttimner");
        EXPECT_EQ(h.Label("txtShootCount"), std::to_string(rule.bullets));
        // The clock runs down from the row's time limit.
        h.StepSeconds(2.0f);
        EXPECT_EQ(ShownSeconds(h.Label("txttimner")), rule.time - 2) << h.Label("txttimner");
        EXPECT_EQ(h.Label("txtShootCount"), std::to_string(rule.bullets));
    }
}

} // namespace
