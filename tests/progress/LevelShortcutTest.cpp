// --level N: checked on the command line; the game start runs in the main menu's first frame,
// then level N is chosen (and stored if the player has reached it), and the gameplay scene loads.
#include "app/LevelShortcut.h"
#include "app/App.h"
#include "app/Options.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "level/LevelScene.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Prefs;
using game::GameLoader;
using game::PPs;

TEST(LevelOption, AcceptsTheGamesLevelsOnly) {
    struct Case {
        std::vector<std::string> args;
        int level; // 0: a command-line error
    };
    const std::vector<Case> cases = {
        {{"--level", "1"}, 1},   {{"--level", "15"}, 15}, {{"--headless", "--level", "7"}, 7},
        {{"--level", "0"}, 0},   {{"--level", "16"}, 0},  {{"--level", "-2"}, 0},
        {{"--level", "3.5"}, 0}, {{"--level", "x"}, 0},   {{"--level"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const app::ParseResult r = app::ParseOptions(c.args);
        if (c.level == 0) {
            EXPECT_NE(r.error.find("--level"), std::string::npos) << r.error;
        } else {
            EXPECT_EQ(r.error, "");
            EXPECT_EQ(r.options.level, c.level);
        }
    }
    EXPECT_FALSE(app::ParseOptions({}).options.level.has_value());
    EXPECT_NE(app::Usage().find("--level N"), std::string::npos);
}

TEST(LevelOption, LevelOutsideTheGameIsACommandLineError) {
    EXPECT_EQ(app::Run({"--headless", "--level", "16"}), 2);
    EXPECT_EQ(app::Run({"--headless", "--level", "0"}), 2);
}

TEST(LevelShortcut, ChoosesTheLevelAfterTheGameStartAndLoadsTheGameplayScene) {
    levelscene::Run run;
    Prefs::SetInt(PPs::PPCURR_LEVEL, 3);
    Prefs::SetInt(PPs::PPMAX_LEVEL, 4);
    auto& shortcut = static_cast<app::LevelShortcut&>(
        run.h.engine().AddSystem(std::make_unique<app::LevelShortcut>(12)));

    run.StartGame(); // the menu's first frame: the game start reads level 3
    EXPECT_TRUE(shortcut.done());
    EXPECT_EQ(GameLoader::CurrentLevel, 12);
    EXPECT_EQ(GameLoader::MaxLevel, 4);
    EXPECT_EQ(Prefs::GetInt(PPs::PPCURR_LEVEL), 3) << "level 12 is locked: played, not stored";
    EXPECT_EQ(GameLoader::LevelFinishTime.size(), static_cast<size_t>(PPs::TOTAL_LEVEL));
    const int saves = Prefs::Store().SaveCount();
    EXPECT_EQ(engine::SceneManager::Get().activeSceneName(), "Mainmenu");

    run.h.Step(); // the load asked for takes effect at the end of the frame
    EXPECT_EQ(engine::SceneManager::Get().activeSceneName(), "GamePlay");
    EXPECT_EQ(GameLoader::CurrentLevel, 12);

    run.h.Step(3); // once only
    EXPECT_EQ(Prefs::Store().SaveCount(), saves);
    EXPECT_EQ(engine::SceneManager::Get().activeSceneName(), "GamePlay");
}

} // namespace
