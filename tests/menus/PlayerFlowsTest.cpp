// Ways through the screens that a player must not be able to break, played by taps and the back
// key on the real scenes: leaving the exit dialog, a won level's progress, the start message's
// hold on the clock, a double tap that opens a dialog, the sound toggles and --level's store.
#include "MenuFixture.h"

#include "app/LevelShortcut.h"
#include "app/SceneLookup.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "menus/UIMainmenu.h"
#include "outcome/GameOver.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "promo/JsonLoading.h"
#include "targets/ScoreCollectin.h"

#include <algorithm>

namespace {

using game::GameLoader;
using game::PPs;
using menutest::MenuTest;

class PlayerFlows : public MenuTest {
protected:
    // Level `level` through level selection, its start message left showing.
    void EnterLevel(int level, const std::map<std::string, int>& stored) {
        LaunchPastLoading(stored);
        h->pressStartMessage = false;
        ASSERT_TRUE(h->Tap("btnLevels"));
        ASSERT_TRUE(h->Tap("btnLevel" + std::to_string(level)));
        StepUntilScene("GamePlay");
        ASSERT_EQ(Scene(), "GamePlay");
        h->Step();
        ASSERT_TRUE(Showing("StartMessage"));
    }
    game::GameOver* Referee() const {
        engine::GameObject* holder = h->Find("Player/Main Camera/GunAndHands");
        return holder ? holder->GetComponent<game::GameOver>() : nullptr;
    }
};

TEST_F(PlayerFlows, EveryWayOutOfTheExitDialogHidesIt) {
    // PLAY: the dialog's root survives the load and must not come along over the level.
    LaunchPastLoading();
    h->pressStartMessage = false;
    ASSERT_TRUE(h->Tap("btnExit"));
    ASSERT_TRUE(Showing("CanvMoreApps"));
    ASSERT_TRUE(h->Tap("btnBackToGame"));
    h->Step();
    ASSERT_EQ(Scene(), "GamePlay");
    EXPECT_FALSE(Showing("CanvMoreApps"));
    // Over a lost level's result panel (the catalogue has arrived): NO goes back to the panel.
    game::JsonLoading::isJsonLoaded = true;
    ASSERT_TRUE(h->Tap("btnStart"));
    Referee()->CheckForManDead(); // the result panel opens 3 + 1 seconds later
    h->StepSeconds(4.2f);
    ASSERT_TRUE(Showing("CanvasGameOver"));
    ASSERT_TRUE(h->Tap("btnMoreGames"));
    ASSERT_TRUE(Showing("CanvMoreApps"));
    ASSERT_TRUE(h->Tap("btnNo"));
    EXPECT_FALSE(Showing("CanvMoreApps"));
    // ... and the main menu reached from there shows no dialog either.
    ASSERT_TRUE(h->Tap("btnMainMenu"));
    h->Step();
    ASSERT_EQ(Scene(), "Mainmenu");
    EXPECT_FALSE(Showing("CanvMoreApps"));
    EXPECT_TRUE(Showing("MainMneuCanv"));
}

TEST_F(PlayerFlows, AWonLevelKeepsItsProgressWhateverTheBackKeyDoes) {
    // The back key in the second between the winning bottle and the result panel, then MAIN
    // MENU if a pause is showing: once before and once in the very frame of the decision.
    for (const bool sameFrame : {false, true}) {
        SCOPED_TRACE(sameFrame);
        OpenPrefs();
        EnterLevel(1, {{PPs::PPMAX_LEVEL, 1}, {PPs::PPCURR_LEVEL, 1}});
        ASSERT_TRUE(h->Tap("btnStart"));
        h->Step(5);
        game::ScoreCollectin::score = GameLoader::LevelRule(GameLoader::LevelFinishNeedShoot, 1);
        if (!sameFrame) h->Step();
        h->PressBack();
        h->Step();
        h->Tap("btnExitToMenu"); // there is no pause to leave by
        h->Step();
        EXPECT_FALSE(Showing("PlayPauseExit"));
        h->StepSeconds(1.2f);
        ASSERT_EQ(Scene(), "GamePlay");
        EXPECT_TRUE(Showing("CanvasGameOver"));
        EXPECT_EQ(engine::Prefs::GetInt(PPs::PPMAX_LEVEL), 2);
        EXPECT_EQ(engine::Prefs::GetInt(PPs::PPCURR_LEVEL), 2);
    }
}

TEST_F(PlayerFlows, TheStartMessageHoldsTheClockThroughAPauseAndResume) {
    EnterLevel(2, {{PPs::PPMAX_LEVEL, 2}});
    game::GameOver* referee = Referee();
    ASSERT_NE(referee, nullptr);
    const float held = referee->tmr;
    h->PressBack();
    h->Step();
    ASSERT_TRUE(Showing("PlayPauseExit"));
    ASSERT_TRUE(h->Tap("btnResume"));
    EXPECT_FALSE(Showing("PlayPauseExit"));
    EXPECT_TRUE(Showing("StartMessage"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    h->StepSeconds(3.0f);
    EXPECT_EQ(referee->tmr, held);
    ASSERT_TRUE(h->Tap("btnStart"));
    h->StepSeconds(1.0f);
    EXPECT_NEAR(referee->tmr, held - 1.0f, 0.1f);
}

TEST_F(PlayerFlows, ADoubleTapOnExitOpensTheDialogWithoutPressingWhatLiesUnderIt) {
    // On 4:3 the dialog's QUIT lies under the main menu's EXIT.
    engine::Screen::SetSize(1024, 768);
    LaunchPastLoading();
    // With the catalogue the dialog keeps its grid's room, and QUIT lies under EXIT.
    game::JsonLoading::isJsonLoaded = true;
    const engine::Button* exit = app::FindActiveButton(h->world(), "btnExit");
    ASSERT_NE(exit, nullptr);
    const glm::vec2 at = app::CentreOf(*exit);
    // Both taps reach the game before the frame that shows the dialog.
    engine::Input::FeedPointerDown(0, at);
    engine::Input::FeedPointerUp(0, at);
    engine::Input::FeedPointerDown(0, at);
    engine::Input::FeedPointerUp(0, at);
    h->Step(6);
    EXPECT_FALSE(h->engine().quitRequested());
    ASSERT_TRUE(Showing("CanvMoreApps"));
    const engine::Button* quit = app::FindActiveButton(h->world(), "btnQuit");
    ASSERT_NE(quit, nullptr);
    const engine::Rect under = engine::RectTransform::ScreenRectOf(quit->gameObject());
    ASSERT_TRUE(at.x >= under.x && at.x <= under.x + under.width && at.y >= under.y &&
                at.y <= under.y + under.height)
        << "the second tap lands on QUIT";
    // A tap that begins once the dialog is up presses its buttons as ever.
    ASSERT_TRUE(h->Tap("btnQuit"));
    EXPECT_TRUE(h->engine().quitRequested());
}

TEST_F(PlayerFlows, EverySoundToggleShowsTheStoredSetting) {
    LaunchPastLoading({{PPs::PPAUDIO_TOGGLE, 1}});
    const game::UIMainmenu* menu = FindAnywhere("MainMenuPanel")->GetComponent<game::UIMainmenu>();
    auto icon = [&](const char* path) {
        return h->Find(path)->GetComponent<engine::Image>()->sprite == menu->sprtOnAudio;
    };
    ASSERT_TRUE(h->Tap("btnSettings"));
    const char* settingsSound = "CansSetting/SettingsPanel/SafeArea/btnSound";
    EXPECT_TRUE(icon(settingsSound));
    ASSERT_TRUE(h->Tap(settingsSound));
    EXPECT_EQ(engine::Prefs::GetInt(PPs::PPAUDIO_TOGGLE), 0);
    EXPECT_FALSE(icon(settingsSound));
    ASSERT_TRUE(h->Tap("btnSettingsBack"));
    EXPECT_FALSE(icon("MainMneuCanv/MainMenuPanel/SafeArea/btnSound"));
    ASSERT_TRUE(h->Tap("MainMneuCanv/MainMenuPanel/SafeArea/btnSound"));
    EXPECT_EQ(engine::Prefs::GetInt(PPs::PPAUDIO_TOGGLE), 1);
    ASSERT_TRUE(h->Tap("btnSettings"));
    EXPECT_TRUE(icon(settingsSound));
}

TEST_F(PlayerFlows, TheLevelOptionUnlocksNothingInThePlayersStore) {
    struct Case {
        int level, highest;
        int storedAfterStart, storedAfterWin, highestAfterWin;
    };
    // A reached level is stored as level selection stores it; a locked one is only played.
    const Case cases[] = {{3, 5, 3, 4, 5}, {9, 2, 1, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        OpenPrefs();
        Fresh();
        engine::Prefs::SetInt(PPs::PPCURR_LEVEL, 1);
        engine::Prefs::SetInt(PPs::PPMAX_LEVEL, c.highest);
        h->engine().AddSystem(std::make_unique<app::LevelShortcut>(c.level));
        ASSERT_TRUE(h->LoadScene("Mainmenu"));
        h->Step(2);
        ASSERT_EQ(Scene(), "GamePlay");
        EXPECT_EQ(GameLoader::CurretnLevel, c.level);
        EXPECT_EQ(engine::Prefs::GetInt(PPs::PPCURR_LEVEL), c.storedAfterStart);
        h->Step(3);
        game::ScoreCollectin::score =
            GameLoader::LevelRule(GameLoader::LevelFinishNeedShoot, c.level);
        h->StepSeconds(1.5f);
        ASSERT_TRUE(Showing("CanvasGameOver"));
        EXPECT_EQ(engine::Prefs::GetInt(PPs::PPCURR_LEVEL), c.storedAfterWin);
        EXPECT_EQ(engine::Prefs::GetInt(PPs::PPMAX_LEVEL), c.highestAfterWin);
    }
}

// On 4:3 the title reaches the first promotion tile: the tile and its label are drawn over it.
TEST_F(PlayerFlows, ThePromotionTilesLabelsAreDrawnOverTheTitle) {
    engine::Screen::SetSize(1024, 768);
    LaunchPastLoading();
    game::JsonLoading::isJsonLoaded = true; // the tiles show only with a catalogue
    h->Step();
    engine::GameObject* title = h->Find("MainMneuCanv/MainMenuPanel/SafeArea/txtTitle");
    engine::GameObject* label = h->Find("MainMneuCanv/MainMenuPanel/SafeArea/btnOthergame1/Text");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(label, nullptr);
    const engine::Rect a = engine::RectTransform::ScreenRectOf(*title);
    const engine::Rect b = engine::RectTransform::ScreenRectOf(*label);
    ASSERT_TRUE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                b.y < a.y + a.height)
        << "they meet on 4:3";
    const std::vector<engine::GameObject*> order =
        h->world().FindRoot("MainMneuCanv")->GetComponent<engine::Canvas>()->Elements();
    const auto at = [&](const engine::GameObject* o) {
        return std::find(order.begin(), order.end(), o) - order.begin();
    };
    EXPECT_LT(at(title), at(label));
}

// Every panel that stops the game is drawn over the scope picture and the controls kept above
// it (fire, scope), so those look as stopped as they are: the pause, the start message, the
// result panel and the exit dialog opened from it.
TEST_F(PlayerFlows, PanelsThatStopTheGameDrawOverThePlayControls) {
    LaunchPastLoading();
    ASSERT_TRUE(h->LoadScene("GamePlay"));
    h->Step();
    for (const char* root : {"PlayPauseExit", "StartMessage", "CanvasGameOver", "CanvMoreApps"}) {
        SCOPED_TRACE(root);
        engine::GameObject* object = h->world().FindRoot(root);
        ASSERT_NE(object, nullptr);
        ASSERT_NE(object->GetComponent<engine::Canvas>(), nullptr);
        EXPECT_TRUE(object->GetComponent<engine::Canvas>()->overOverlay);
    }
    EXPECT_FALSE(h->world().FindRoot("CanvasInput")->GetComponent<engine::Canvas>() &&
                 h->world().FindRoot("CanvasInput")->GetComponent<engine::Canvas>()->overOverlay);
}

// The HUD's pause button pauses as the back key does, and only a running, undecided level.
TEST_F(PlayerFlows, ThePauseButtonPausesTheLevel) {
    EnterLevel(1, {{PPs::PPMAX_LEVEL, 1}});
    ASSERT_TRUE(h->Tap("btnStart"));
    ASSERT_TRUE(h->Tap("btnPause"));
    EXPECT_TRUE(Showing("PlayPauseExit"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(h->Tap("btnResume"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    game::ScoreCollectin::score = GameLoader::LevelRule(GameLoader::LevelFinishNeedShoot, 1);
    h->Step();
    h->Tap("btnPause"); // the level is won: nothing to pause
    EXPECT_FALSE(Showing("PlayPauseExit"));
}

} // namespace
