// The pilot from a fresh start through the real menus: past the loading screen, Play, the weapon
// carousel, level selection and the start message, all by taps; on through the result panel,
// or back through the menus after a loss.
#include "app/LevelShortcut.h"
#include "app/Pilot.h"

#include "engine/platform/Screen.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameClasses.h"
#include "menus/UIWeaponSelection.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class ThroughTheMenus : public ::testing::Test {
public:
    void SetUp() override {
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("shardwick-menus-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
        engine::Prefs::Open((dir / "prefs.json").string()); // a fresh start
        game::ResetSharedState();
        engine::Screen::SetSize(1280, 720);
        h.pressStartMessage = false; // the pilot taps "btnStart" itself
        out = std::tmpfile();
        ASSERT_NE(out, nullptr);
    }
    void TearDown() override {
        if (out) std::fclose(out);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    app::Pilot& Add(int first, int last, int weapon = 0) {
        // The weapon a level is played with, as --weapon sets it.
        game::PPs::sttcSelectedWeaponNumber = weapon;
        pilot = static_cast<app::Pilot*>(&h.engine().AddSystem(std::make_unique<app::Pilot>(
            app::PilotOptions{first, last, weapon, 1, {}},
            [](int level) { app::LevelShortcut(level).EndFrame(); }, out)));
        return *pilot;
    }
    // The application's start, then frames until the pilot is done (or a minute of real time:
    // a scene loads in the background on real time).
    void Launch() { ASSERT_TRUE(h.LoadScene("Mainmenu")); }
    std::string Fly() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!pilot->done() && std::chrono::steady_clock::now() < until)
            h.Step();
        std::rewind(out);
        std::string printed;
        for (int c; (c = std::fgetc(out)) != EOF;)
            printed += static_cast<char>(c);
        return printed;
    }
    int Logs(const std::string& fragment) const {
        return static_cast<int>(
            std::count_if(h.Logs().begin(), h.Logs().end(), [&](const std::string& line) {
                return line.find(fragment) != std::string::npos;
            }));
    }

    std::filesystem::path dir;
    testsupport::Harness h;
    std::FILE* out = nullptr;
    app::Pilot* pilot = nullptr;
};

TEST_F(ThroughTheMenus, AFreshStartPlaysLevelOneChosenInLevelSelection) {
    Add(1, 1);
    Launch();
    const std::string printed = Fly();
    ASSERT_TRUE(pilot->done()) << printed;
    ASSERT_EQ(pilot->results().size(), 1u) << printed;
    EXPECT_TRUE(pilot->results()[0].finished) << pilot->results()[0].reason;
    // The weapon was selected on its screen and the level chosen on level selection.
    EXPECT_EQ(Logs("Selected Weapon ==> 0"), 1);
    EXPECT_FALSE(h.Logged("locked in level selection"));
    EXPECT_EQ(game::GameLoader::CurrentLevel, 2); // the result screen moved on from 1
    EXPECT_NE(printed.find("pilot: 1 of 1 levels finished"), std::string::npos) << printed;
    EXPECT_EQ(h.engine().exitStatus(), 0);
}

TEST_F(ThroughTheMenus, ARunOfLevelsGoesOnWithTheResultPanelsNextLevelButton) {
    Add(1, 3);
    Launch();
    const std::string printed = Fly();
    ASSERT_EQ(pilot->results().size(), 3u) << printed;
    for (const app::LevelResult& r : pilot->results()) {
        SCOPED_TRACE(r.level);
        EXPECT_TRUE(r.finished) << r.reason;
    }
    EXPECT_EQ(Logs("Selected Weapon ==> 0"), 1); // the menus once, then the result panel
    EXPECT_FALSE(h.Logged("locked in level selection"));
    EXPECT_FALSE(h.Logged("Enemybody this is with bullet touched"));
    EXPECT_NE(printed.find("pilot: 3 of 3 levels finished"), std::string::npos) << printed;
}

TEST_F(ThroughTheMenus, ALockedWeaponIsSteppedToAndLevelSelectionReachedWithoutSelectingIt) {
    Add(1, 1, 2);
    Launch();
    const std::string printed = Fly();
    ASSERT_EQ(pilot->results().size(), 1u) << printed;
    EXPECT_TRUE(pilot->results()[0].finished) << pilot->results()[0].reason;
    EXPECT_EQ(game::UIWeaponSelection::selectWeapon, 2); // the carousel stood at weapon 2
    EXPECT_FALSE(h.Logged("Selected Weapon ==>"));       // which could not be selected
    EXPECT_FALSE(h.Logged("locked in level selection"));
}

TEST_F(ThroughTheMenus, ALockedLevelIsStartedDirectly) {
    Add(2, 2);
    Launch();
    const std::string printed = Fly();
    ASSERT_EQ(pilot->results().size(), 1u) << printed;
    EXPECT_TRUE(pilot->results()[0].finished) << pilot->results()[0].reason;
    EXPECT_TRUE(h.Logged("level 2 is locked in level selection; starting it directly"));
}

TEST_F(ThroughTheMenus, AfterALossThePilotGoesBackThroughTheMainMenu) {
    Add(1, 2);
    Launch();
    h.Step(2); // the game start has built the rule tables
    // Level 1 cannot be won: more bottles than it holds, in 3 seconds.
    game::GameLoader::LevelFinishNeedShoot[0] = 99;
    game::GameLoader::LevelFinishTime[0] = 3;
    const std::string printed = Fly();
    ASSERT_EQ(pilot->results().size(), 2u) << printed;
    EXPECT_FALSE(pilot->results()[0].finished);
    EXPECT_EQ(pilot->results()[0].reason, "Time UP");
    EXPECT_TRUE(pilot->results()[1].finished) << pilot->results()[1].reason;
    // The menus twice: at the start and after the loss (level 2, never unlocked, then directly).
    EXPECT_EQ(Logs("Selected Weapon ==> 0"), 2);
    EXPECT_TRUE(h.Logged("level 2 is locked in level selection"));
    EXPECT_NE(printed.find("pilot: 1 of 2 levels finished"), std::string::npos) << printed;
}

} // namespace
