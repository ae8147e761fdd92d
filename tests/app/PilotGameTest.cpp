// The real gameplay scene played through input only: the pilot over the first levels, and a
// script that shoots a person.
#include "app/InputScript.h"
#include "app/LevelShortcut.h"
#include "app/Pilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PrefStore.h"
#include "game/GameClasses.h"
#include "outcome/GameOver.h"
#include "progress/GameLoader.h"
#include "support/Harness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Each test starts from a new preference file and reset shared state, with nothing loaded until it
// calls Launch. The tests add their systems to the engine first, so those are already in place on
// the main menu's first frame.
class RealGame : public ::testing::Test {
public:
    void SetUp() override {
        engine::Prefs::Open((dir / "prefs.json").string());
        game::ResetSharedState();
        engine::Screen::SetSize(1280, 720);
    }

    // The application's start: the main menu, whose first frame runs the game start.
    void Launch() { ASSERT_TRUE(h.LoadScene("Mainmenu")); }

    // Checks each link before following it, so a world without the canvas counts as a closed
    // panel. activeInHierarchy takes the parents into account, so a panel under a hidden canvas is
    // not open either.
    bool ResultPanelOpen() {
        const engine::GameObject* root = h.world().FindRoot("CanvasGameOver");
        return root && root->GetChild(0) && root->GetChild(0)->activeInHierarchy();
    }

    testsupport::TempFolder folder{"shardwick-pilot"};
    // Reads folder, so it has to be declared after it: members are built in declaration order.
    // They are destroyed in reverse, so h goes first, while the folder object still exists.
    const std::filesystem::path dir = folder.path();
    testsupport::Harness h;
};

TEST_F(RealGame, ThePilotFinishesTheFirstThreeLevelsWithThePistol) {
    app::PilotOptions options;
    options.firstLevel = 1;
    options.lastLevel = 3;
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    // The engine is handed the pilot, so the test keeps only a reference, cast back from what
    // AddSystem returns, to read the results after the run.
    auto& pilot = static_cast<app::Pilot&>(h.engine().AddSystem(std::make_unique<app::Pilot>(
        options, [](int level) { app::LevelShortcut(level).EndFrame(); }, out)));
    Launch();
    // At most 7200 frames, two minutes of play at 60 frames a second, so a stuck pilot fails the
    // test instead of hanging it.
    for (int frame = 0; frame < 60 * 120 && !pilot.done(); ++frame)
        h.Step();

    std::rewind(out);
    std::string printed;
    for (int c; (c = std::fgetc(out)) != EOF;)
        printed += static_cast<char>(c);
    // Closed before the next ASSERT, because a failing ASSERT returns from the test at once.
    std::fclose(out);
    ASSERT_TRUE(pilot.done()) << printed;
    ASSERT_EQ(pilot.results().size(), 3u) << printed;
    for (const app::LevelResult& r : pilot.results()) {
        SCOPED_TRACE(r.level);
        EXPECT_TRUE(r.finished) << r.reason;
        EXPECT_GT(r.bullets, 0);
        EXPECT_GT(r.seconds, 0.0f);
    }
    EXPECT_FALSE(h.Logged("Enemybody this is with bullet touched"));
    EXPECT_FALSE(h.Logged("Enemyhead this is with bullet touched"));
    EXPECT_NE(printed.find("pilot: 3 of 3 levels finished"), std::string::npos) << printed;
    EXPECT_EQ(h.engine().exitStatus(), 0);
}

TEST_F(RealGame, AScriptThatShootsAPersonLosesTheLevelWithCivilianDead) {
    h.engine().AddSystem(std::make_unique<app::LevelShortcut>(1));
    app::ScriptParse script = app::ParseScript("0.5 aim-tag Enemybody\n"
                                               "0.5 fire\n",
                                               "shoot-a-man.txt");
    ASSERT_EQ(script.error, "");
    h.engine().AddSystem(std::make_unique<app::ScriptRunner>(std::move(script.script), false));
    Launch();
    // The person is hit at once; the referee ends the level 3 seconds later and opens the
    // result panel a second after that.
    for (int frame = 0; frame < 60 * 8 && !ResultPanelOpen(); ++frame)
        h.Step();
    EXPECT_TRUE(h.Logged("Enemybody this is with bullet touched"));
    EXPECT_TRUE(ResultPanelOpen());
    EXPECT_TRUE(game::GameOver::isGameOver);
    EXPECT_FALSE(game::GameOver::isLevelFinish);
    EXPECT_EQ(game::GameOver::strReason4GameOver, "civilance dead");
}

} // namespace
