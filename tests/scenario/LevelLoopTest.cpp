// The level loop on the real scenes, played through input only: the game starts on the main
// menu, a level is chosen the way --level chooses it, and the player drags and taps.
#include "app/LevelShortcut.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/GameClasses.h"
#include "level/GameplayLoader.h"
#include "outcome/GameOver.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "support/Harness.h"
#include "support/TempFolder.h"
#include "targets/EnemyTendency.h"
#include "targets/ScoreCollection.h"
#include "weapon/PlayerTendency.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Every test gets a new fixture, and with it a new engine, reset shared state and a store in its
// own folder. Within one test these carry over from one Play to the next, which the difficulty
// test relies on.
class LevelLoop : public ::testing::Test {
protected:
    void SetUp() override { store_ = &engine::Prefs::Open((dir_ / "prefs.json").string()); }

    // The main menu starts the game; after its first frame level n is chosen and played.
    void Play(int n) {
        // Added before the menu is loaded, so that it is in place for the menu's first frame. A
        // later Play finds the scene "GamePlay" and goes back through the menu. A failed ASSERT in
        // here ends only Play, not the test that called it.
        h.engine().AddSystem(std::make_unique<app::LevelShortcut>(n));
        if (h.engine().scenes().activeSceneName() != "Mainmenu") {
            ASSERT_TRUE(h.LoadScene("Mainmenu"));
        }
        h.Step(3); // game start, the choice, then the level's first frame
        ASSERT_EQ(h.engine().scenes().activeSceneName(), "GamePlay");
    }

    // A missing canvas counts as closed. The panel is the canvas's first child, and it is open
    // only if its parents are active too.
    bool ResultPanelOpen() {
        engine::GameObject* root = h.world().FindRoot("CanvasGameOver");
        return root && root->GetChild(0) && root->GetChild(0)->activeInHierarchy();
    }

    testsupport::Harness h;
    engine::PrefStore* store_ = nullptr;

private:
    testsupport::TempFolder folder_{"shardwick-loop"};
    // Initialised from folder_, so it must stay declared after it.
    const std::filesystem::path dir_ = folder_.path();
};

TEST_F(LevelLoop, FirstStartOnAnEmptyStoreSeedsFiveKeysWithFiveSaves) {
    ASSERT_TRUE(h.LoadScene("Mainmenu"));
    h.Step();
    const std::string keys[] = {game::PPs::PPAUDIO_TOGGLE, game::PPs::PPCURR_LEVEL,
                                game::PPs::PPMAX_LEVEL, game::PPs::PPINPUT_TOGGLE,
                                game::PPs::PPSHSCORECMN};
    const int values[] = {1, 1, 1, 0, 1};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(keys[i]);
        // Checked apart from the value: the input toggle is seeded with 0, and a 0 alone would not
        // prove that the key was written.
        EXPECT_TRUE(store_->HasKey(keys[i]));
        EXPECT_EQ(store_->GetInt(keys[i]), values[i]);
    }
    // One save for each key, not one for the whole set.
    EXPECT_EQ(store_->SaveCount(), 5);
    EXPECT_FALSE(store_->HasKey(game::PPs::PPINSTALLCOUNT));
    EXPECT_EQ(game::GameLoader::CurrentLevel, 1);
    EXPECT_EQ(game::GameLoader::MaxLevel, 1);
}

TEST_F(LevelLoop, EveryLevelStartsShowingItsBottlesTimeAndNumberWithoutALogError) {
    for (int n = 1; n <= game::PPs::TOTAL_LEVEL; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        Play(n);
        const int placed = static_cast<int>(h.world().FindGameObjectsWithTag("bullet").size());
        // A level must hold at least as many bottles as it asks for, or it could not be won. The
        // tables start at 0, so level n is at n - 1.
        EXPECT_GE(placed, game::GameLoader::LevelFinishNeedShoot[static_cast<size_t>(n - 1)]);
        EXPECT_EQ(h.Label("TotalBottle"), " " + std::to_string(placed));
        EXPECT_NE(h.Label("txtlevelno").find(std::to_string(n)), std::string::npos)
            << h.Label("txtlevelno");
        // Play returns after the level's first frame, so the clock has already lost one frame's
        // time.
        EXPECT_EQ(
            h.Label("txttimner"),
            game::GameOver::CountdownText(
                static_cast<float>(game::GameLoader::LevelFinishTime[static_cast<size_t>(n - 1)]) -
                h.frameSeconds));
        // Chosen as level selection does, and stored only if reached: a locked one is only played.
        EXPECT_EQ(store_->GetInt(game::PPs::PPCURR_LEVEL), n <= game::GameLoader::MaxLevel ? n : 1);
        // rfind with position 0 matches only at the start of the line: "[x" fails, "x [y]" passes.
        // The capture began with the harness, so lines from the menu are checked as well.
        for (const std::string& line : h.Logs())
            ASSERT_TRUE(line.rfind("[", 0) != 0 && line.find("Error") == std::string::npos) << line;
    }
}

TEST_F(LevelLoop, WaitingOutTheClockLosesWithTimeUp) {
    Play(1);
    // Long enough for level 1's time to run out, but by less than the second the result panel
    // waits; the next 1.1 seconds then take it past that wait.
    h.StepSeconds(33.5f);
    EXPECT_TRUE(game::GameOver::isGameOver);
    EXPECT_EQ(game::GameOver::strReason4GameOver, "Time UP");
    EXPECT_FALSE(ResultPanelOpen()) << "the result panel waits a second";
    h.StepSeconds(1.1f);
    EXPECT_TRUE(ResultPanelOpen());
    EXPECT_FALSE(game::GameOver::isLevelFinish);
}

TEST_F(LevelLoop, ShootingIntoTheSkyUntilTheGunIsEmptyLosesWithBulletsFinished) {
    Play(1);
    h.Drag(640, 360, 640, 715, 0.3f); // look up, over every bottle and person
    for (int shot = 0; shot < 10; ++shot) {
        ASSERT_TRUE(h.Tap("btnshoot"));
        h.Step(3);
    }
    // The gun is empty now and this reads 10, so it is not a count of the bullets left.
    EXPECT_EQ(game::PlayerTendency::playerBulletCount, 10);
    EXPECT_EQ(game::ScoreCollection::score, 0);
    // The two waits enclose the three seconds: 2.5 is still short of them, and 2.5 + 0.6 = 3.1 is
    // just past.
    h.StepSeconds(2.5f);
    EXPECT_FALSE(game::GameOver::isGameOver) << "the last bullets get three seconds to land";
    h.StepSeconds(0.6f);
    EXPECT_TRUE(game::GameOver::isGameOver);
    EXPECT_EQ(game::GameOver::strReason4GameOver, "Bullets Finished");
}

// The values are static fields that outlive a scene load. Level 5 is played twice: first it shows
// the initial 1.0 and 10.0, then, after level 2, it shows 1.3 and 7.0. Had level 5 set values of
// its own, both readings would be the same.
TEST_F(LevelLoop, DifficultyCarriesOverFromTheLastOfTheFirstThreeLevels) {
    Play(5);
    EXPECT_FLOAT_EQ(game::PlayerTendency::Time_EnemyTakeShootPos, 1.0f) << "initial values";
    EXPECT_FLOAT_EQ(game::EnemyTendency::Time_EnemyStartShoot, 10.0f);
    Play(2);
    Play(5);
    EXPECT_FLOAT_EQ(game::PlayerTendency::Time_EnemyTakeShootPos, 1.3f);
    EXPECT_FLOAT_EQ(game::EnemyTendency::Time_EnemyStartShoot, 7.0f);
    EXPECT_FLOAT_EQ(game::EnemyTendency::bulletRoundFifMin, -20.0f);
    EXPECT_FLOAT_EQ(game::EnemyTendency::bulletRoundFifMax, 20.0f);
}

} // namespace
