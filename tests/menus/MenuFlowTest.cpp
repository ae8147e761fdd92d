// The main menu played through taps and the back key on the real scenes.
#include "MenuFixture.h"

#include "ads/AdsControl.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/platform/OpenLink.h"
#include "engine/ui/Slider.h"
#include "menus/LoadingScreen.h"
#include "menus/PlayPauseExit.h"
#include "menus/UILevels.h"
#include "menus/UIMainMenu.h"
#include "outcome/GameOver.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"

#include <cctype>

namespace {

using game::PPs;
using menutest::MenuTest;

// The test follows one run from the loading screen into the level, so the steps cannot be
// reordered: a tap finds its button because the tap before it brought that screen up. That is why
// a failed tap ends the test instead of letting later checks report on the wrong screen.
TEST_F(MenuTest, AFreshStartPlaysLevelOneThroughWeaponAndLevelSelection) {
    Launch();
    // The loading screen covers the menu for its first seconds: a tap does not reach Play.
    EXPECT_TRUE(Showing("LoadingScreen"));
    // Tap returns true here even though the menu does not react, so its result alone does not
    // prove a press. The check on the weapon screen does.
    ASSERT_TRUE(h->Tap("btnPlay"));
    EXPECT_FALSE(Showing("WeaponSelectionMenu"));
    // The slider needs five seconds; the extra 0.2 s leaves room for the frame in which the panel
    // is put away.
    h->StepSeconds(5.2f);
    EXPECT_FALSE(Showing("LoadingScreen"));

    ASSERT_TRUE(h->Tap("btnPlay"));
    EXPECT_TRUE(Showing("WeaponSelectionMenu"));
    EXPECT_FALSE(Showing("MainMneuCanv"));
    ASSERT_TRUE(h->Tap("btnSelect"));
    EXPECT_EQ(PPs::sttcSelectedWeaponNumber, 0);
    EXPECT_TRUE(h->Logged("Selected Weapon ==> 0"));
    EXPECT_TRUE(Showing("CanvLevels"));
    EXPECT_FALSE(Showing("WeaponSelectionMenu"));

    // Only level 1 is open; the others show the lock and take no tap.
    engine::Button* locked = ButtonNamed("btnLevel2");
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->interactable);
    const engine::Sprite& lock =
        FindAnywhere("LevelsPanel")->GetComponent<game::UILevels>()->levelLock;
    // Without a real lock picture, the comparison below could match two unset sprites and prove
    // nothing.
    ASSERT_TRUE(lock.valid());
    EXPECT_TRUE(locked->gameObject().GetComponent<engine::Image>()->sprite == lock);
    EXPECT_FALSE(ButtonNamed("btnLevel1")->gameObject().GetComponent<engine::Image>()->sprite ==
                 lock);
    // The result of this tap is left unchecked; what counts is that the loader does not open.
    h->Tap("btnLevel2");
    EXPECT_FALSE(Showing("CanvLoader"));

    // Keeps the harness from pressing START, so the message is still up when its labels are read
    // below.
    h->pressStartMessage = false;
    ASSERT_TRUE(h->Tap("btnLevel1"));
    EXPECT_TRUE(Showing("CanvLoader"));
    EXPECT_EQ(game::GameLoader::CurrentLevel, 1);
    EXPECT_EQ(engine::Prefs::GetInt(PPs::PPCURR_LEVEL), 1);
    StepUntilScene("GamePlay");
    ASSERT_EQ(Scene(), "GamePlay");
    h->Step();
    // The start message holds the clock, telling the level's rules.
    EXPECT_EQ(h->Label("txtStartLevel"), "LEVEL 1");
    // The expected texts come from the same rule table the game reads, so retuning level 1 does
    // not break this test, while a label wired to the wrong rule still does.
    EXPECT_EQ(h->Label("txtStartTime"),
              std::to_string(game::GameLoader::LevelRule(game::GameLoader::LevelFinishTime, 1)) +
                  " s");
    EXPECT_EQ(h->Label("txtStartBottles"), std::to_string(game::GameLoader::LevelRule(
                                               game::GameLoader::LevelFinishNeedShoot, 1)));
    EXPECT_EQ(h->Label("txtStartBullets"),
              std::to_string(game::GameLoader::LevelRule(game::GameLoader::LevelGivenBullet, 1)));
}

TEST_F(MenuTest, TheLoadingSliderFillsInFiveSecondsThenAsksForAnInterstitialAndTheBanner) {
    Launch({}, /*advertsOnline=*/true);
    engine::GameObject* root = h->world().FindRoot("LoadingScreen");
    ASSERT_NE(root, nullptr);
    auto* slider = root->GetComponentInChildren<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(game::AdsControl::Instance.Get()) << "the main menu brings the advert controller";
    engine::AdNetwork& network = engine::AdNetwork::Get();
    // 4.9 s and then 0.3 s put one check on either side of the five-second mark: the slider is
    // still short of 5 at the first and past due at 5.2 s.
    h->StepSeconds(4.9f);
    EXPECT_LT(slider->value(), 5.0f);
    EXPECT_TRUE(Showing("LoadingScreen"));
    EXPECT_FALSE(network.showing()) << "no advert before the slider is full";
    h->StepSeconds(0.3f);
    // Exact equality is meant: after 5.2 s the value reads 5, not 5.2, because the slider stops at
    // its full value.
    EXPECT_EQ(slider->value(), 5.0f);
    EXPECT_FALSE(Showing("LoadingScreen"));
    ASSERT_TRUE(network.showing());
    EXPECT_EQ(network.showing()->format, engine::AdFormat::Interstitial);
    EXPECT_FALSE(network.VisibleBanners().empty());
}

TEST_F(MenuTest, TheSoundToggleIsStoredAndKeptAcrossARestart) {
    LaunchPastLoading();
    engine::Image* picture = ButtonNamed("btnSound")->gameObject().GetComponent<engine::Image>();
    const game::UIMainMenu* menu = FindAnywhere("MainMenuPanel")->GetComponent<game::UIMainMenu>();
    // If both pictures were the same, the icon checks below would pass whatever the toggle did.
    ASSERT_FALSE(menu->sprtOnAudio == menu->sprtOffAudio);
    EXPECT_TRUE(picture->sprite == menu->sprtOnAudio);
    ASSERT_TRUE(h->Tap("btnSound"));
    EXPECT_EQ(engine::Prefs::GetInt(PPs::PPAUDIO_TOGGLE), 0);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(picture->sprite == menu->sprtOffAudio);

    OpenPrefs(); // the next start reads the file
    // No stored values are passed this time, so the silence after the restart has to come from the
    // 0 that the earlier tap saved.
    LaunchPastLoading();
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    // Button and menu are looked up again, because picture and menu were taken from the launch
    // before.
    EXPECT_TRUE(ButtonNamed("btnSound")->gameObject().GetComponent<engine::Image>()->sprite ==
                FindAnywhere("MainMenuPanel")->GetComponent<game::UIMainMenu>()->sprtOffAudio);
    // The settings screen's toggle turns it back on.
    ASSERT_TRUE(h->Tap("btnSettings"));
    // The full path is needed: the main menu has a button called btnSound too, and this tap must
    // reach the one on the settings screen.
    ASSERT_TRUE(h->Tap("CansSetting/SettingsPanel/SafeArea/btnSound"));
    EXPECT_EQ(engine::Prefs::GetInt(PPs::PPAUDIO_TOGGLE), 1);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

// Each screen is reached from the main menu and leads back to it.
TEST_F(MenuTest, EveryScreenOpensFromTheMainMenuAndReturns) {
    struct Case {
        const char* open;
        const char* screen;
        const char* back;
    };
    // All six cases share one launch, so each has to end on the main menu for the next one's
    // opening tap to work. The weapon and level screens both call their button btnBack, and the
    // tap must reach the one on the open screen.
    const Case cases[] = {{"btnPlay", "WeaponSelectionMenu", "btnBack"},
                          {"btnLevels", "CanvLevels", "btnBack"},
                          {"btnInfo", "CanInfo", "btnInfoBack"},
                          {"btnSettings", "CansSetting", "btnSettingsBack"},
                          {"btnAchivements", "CanvMissionAchivements", "btnMissionsBack"},
                          {"btnExit", "CanvMoreApps", "btnNo"}};
    LaunchPastLoading();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        ASSERT_TRUE(h->Tap(c.open));
        EXPECT_TRUE(Showing(c.screen));
        EXPECT_FALSE(Showing("MainMneuCanv"));
        ASSERT_TRUE(h->Tap(c.back));
        EXPECT_FALSE(Showing(c.screen));
        EXPECT_TRUE(Showing("MainMneuCanv"));
    }
}

TEST_F(MenuTest, StoreButtonsOpenTheirAddressesAndTheExitDialogQuits) {
    struct Case {
        std::vector<const char*> taps;
        std::string opened;
    };
    // The exit dialog's case must stay last: the btnQuit tap after the loop relies on that dialog
    // still being open.
    const Case cases[] = {
        {{"btnRateUs"}, engine::Settings::Text("store_app_details") + "com.game.shardwick"},
        {{"btnMoreApps"}, engine::Settings::Text("store_developer_page")},
        {{"btnExit", "btnStoreSearch"}, "market://search?q=pub:Korvanne"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps.back());
        // A new launch for each case puts the run back on the main menu, whatever the case before
        // it left open.
        LaunchPastLoading();
        for (const char* tap : c.taps) {
            ASSERT_TRUE(h->Tap(tap));
        }
        EXPECT_TRUE(h->Logged("open: " + c.opened));
        EXPECT_EQ(engine::OpenLink::last(), c.opened);
    }
    ASSERT_TRUE(h->Tap("btnQuit"));
    EXPECT_TRUE(h->Logged("I Quite"));
    EXPECT_TRUE(h->engine().quitRequested());

    // The run above has already asked to quit, so the dialog's way back to the game is tried in a
    // new one.
    LaunchPastLoading();
    ASSERT_TRUE(h->Tap("btnExit"));
    ASSERT_TRUE(h->Tap("btnBackToGame"));
    EXPECT_EQ(Scene(), "GamePlay");
}

TEST_F(MenuTest, MissionsShowTheRealProgress) {
    // 7 is the highest open level, not the number won: level 7 is still to be finished, so the
    // screen counts 7 - 1 = 6 levels.
    LaunchPastLoading({{PPs::PPMAX_LEVEL, 7}});
    ASSERT_TRUE(h->Tap("btnAchivements"));
    EXPECT_EQ(h->Label("txtLevelsDone"), "Levels finished: 6 of 15");
    EXPECT_EQ(h->Label("txtWeaponsDone"), "Weapons unlocked: 3 of 4");
    const bool done[] = {true, true, true, false, false};
    for (int i = 0; i < 5; ++i) {
        // Rows are named from 1 while done is indexed from 0, so i = 0 checks Mission1 against
        // done[0].
        engine::GameObject* row = FindAnywhere("Mission" + std::to_string(i + 1));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->FindChild("icoDone")->activeSelf(), done[i]) << i;
        EXPECT_EQ(row->FindChild("icoLocked")->activeSelf(), !done[i]) << i;
    }
}

// The back key: what it does on each screen of both scenes.
TEST_F(MenuTest, TheBackKeyQuitsOnlyFromTheMainMenuItself) {
    LaunchPastLoading();
    for (const char* screen :
         {"btnPlay", "btnLevels", "btnInfo", "btnSettings", "btnAchivements", "btnExit"}) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(h->Tap(screen));
        h->PressBack();
        h->Step();
        EXPECT_FALSE(h->engine().quitRequested());
        // The chain stops at the first button that can be tapped. After btnInfo, btnBack is not
        // there to tap, so btnInfoBack is tried next and closes the screen. It also shows that the
        // back key left the screen open, since its own button still answers.
        ASSERT_TRUE(h->Tap(std::string(screen) == "btnExit" ? "btnNo" : "btnBack") ||
                    h->Tap("btnInfoBack") || h->Tap("btnSettingsBack") ||
                    h->Tap("btnMissionsBack"));
    }
    EXPECT_TRUE(Showing("MainMneuCanv"));
    h->PressBack();
    h->Step();
    EXPECT_TRUE(h->engine().quitRequested());
    EXPECT_TRUE(h->Logged("-->More Apps.. I Quite"));
}

TEST_F(MenuTest, TheBackKeyPausesALevelAndThePausePanelResumesOrLeaves) {
    struct Case {
        int sound;
        float volumeWhilePaused;
    };
    // Both cases expect silence during the pause but differ after it: stored sound 1 must return
    // to volume 1, while stored 0 must stay at 0. A resume that simply set full volume would fail
    // the second case.
    for (const Case c : {Case{1, 0.0f}, Case{0, 0.0f}}) {
        SCOPED_TRACE(c.sound);
        LaunchPastLoading({{PPs::PPAUDIO_TOGGLE, c.sound}});
        ASSERT_TRUE(h->LoadScene("GamePlay"));
        h->Step(2);
        // The clock has to be running before the back key, or the 0 read afterwards would not show
        // that the pause stopped it.
        ASSERT_EQ(engine::Time::timeScale(), 1.0f);
        h->PressBack();
        h->Step();
        EXPECT_TRUE(Showing("PlayPauseExit"));
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(engine::AudioListener::volume(), c.volumeWhilePaused);
        h->PressBack(); // again: stays paused
        h->Step();
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        ASSERT_TRUE(h->Tap("btnResume"));
        EXPECT_FALSE(Showing("PlayPauseExit"));
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(engine::AudioListener::volume(), c.sound == 1 ? 1.0f : 0.0f);

        h->PressBack();
        h->Step();
        ASSERT_TRUE(h->Tap("btnExitToMenu"));
        h->Step();
        EXPECT_EQ(Scene(), "Mainmenu");
        // Leaving by the pause panel must restart the clock as resuming does, or the main menu
        // would come up with time stopped.
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(Showing("PlayPauseExit"));
    }
}

TEST_F(MenuTest, TheBackKeyDoesNothingOnceTheLevelIsLost) {
    LaunchPastLoading();
    ASSERT_TRUE(h->LoadScene("GamePlay"));
    h->Step(2);
    // The flag is set by hand, so no level has to be played to a loss; the back key must respect
    // it from the next frame on.
    game::GameOver::isGameOver = true;
    h->PressBack();
    h->Step();
    EXPECT_FALSE(Showing("PlayPauseExit"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(MenuTest, AReloadedMainMenuKeepsOneBackKeyHandlerAndOneLoadingScreen) {
    LaunchPastLoading();
    // Both pointers are taken before the reload and afterwards just compared. A count of one alone
    // would also pass if the newcomer had replaced the first object.
    game::PlayPauseExit* first = game::PlayPauseExit::PPE_obj.Get();
    game::LoadingScreen* loading = game::LoadingScreen::instance.Get();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(h->LoadScene("Mainmenu"));
    h->Step(2);
    int handlers = 0, screens = 0;
    for (const auto& root : h->world().roots()) {
        handlers += root->GetComponent<game::PlayPauseExit>() ? 1 : 0;
        screens += root->GetComponent<game::LoadingScreen>() ? 1 : 0;
    }
    EXPECT_EQ(handlers, 1);
    EXPECT_EQ(screens, 1);
    EXPECT_EQ(game::PlayPauseExit::PPE_obj.Get(), first);
    EXPECT_EQ(game::LoadingScreen::instance.Get(), loading);
    // The survivor's loading panel stays put away, and the back key still quits.
    EXPECT_FALSE(Showing("LoadingScreen"));
    h->PressBack();
    h->Step();
    EXPECT_TRUE(h->engine().quitRequested());
}

TEST_F(MenuTest, TheStartMessageHoldsTheClockUntilStartIsTapped) {
    // With 4 as the highest open level, level 3 is unlocked and its button takes the tap.
    LaunchPastLoading({{PPs::PPMAX_LEVEL, 4}});
    h->pressStartMessage = false;
    ASSERT_TRUE(h->Tap("btnLevels"));
    ASSERT_TRUE(h->Tap("btnLevel3"));
    StepUntilScene("GamePlay");
    ASSERT_EQ(Scene(), "GamePlay");
    h->StepSeconds(3.0f);
    auto* referee = h->Find("Player/Main Camera/GunAndHands")->GetComponent<game::GameOver>();
    ASSERT_NE(referee, nullptr);
    // Only the level's first frame, which began before the message stopped time, counted.
    const float held = referee->tmr;
    // tmr counts down from the level's time limit, so one counted frame leaves it a single
    // frameSeconds below. The extra 1% absorbs float rounding, yet a second counted frame would
    // still fail.
    EXPECT_NEAR(
        held, static_cast<float>(game::GameLoader::LevelRule(game::GameLoader::LevelFinishTime, 3)),
        h->frameSeconds * 1.01f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    h->StepSeconds(3.0f);
    // Compared exactly, because at time scale 0 nothing at all may be taken off.
    EXPECT_EQ(referee->tmr, held);
    EXPECT_EQ(h->Label("txtStartLevel"), "LEVEL 3");
    ASSERT_TRUE(h->Tap("btnStart"));
    EXPECT_FALSE(Showing("StartMessage"));
    h->StepSeconds(1.0f);
    // One second of play takes one second off; the 0.1 s tolerance covers the frames that pass
    // around the tap on START.
    EXPECT_NEAR(referee->tmr, held - 1.0f, 0.1f);
}

} // namespace
