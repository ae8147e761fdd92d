// Ways through the screens that a player must not be able to break, played by taps and the back
// key on the real scenes: leaving the exit dialog, a won level's progress, the start message's
// hold on the clock, a double tap that opens a dialog, the sound toggles, --level's store and the
// advert banner's place beside every screen, and a layout that follows the screen's size.
#include "MenuFixture.h"

#include "app/LevelShortcut.h"
#include "app/SceneLookup.h"
#include "engine/ads/AdOverlay.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/UIMainMenu.h"
#include "outcome/GameOver.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "promo/JsonLoading.h"
#include "targets/ScoreCollection.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

using game::GameLoader;
using game::PPs;
using menutest::MenuTest;

class PlayerFlows : public MenuTest {
protected:
    void TearDown() override {
        engine::Screen::SetSize(1280, 720);
        MenuTest::TearDown();
    }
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
        game::ScoreCollection::score = GameLoader::LevelRule(GameLoader::LevelFinishNeedShoot, 1);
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
    // A quick second tap where the dialog's QUIT comes up (on 4:3 it once lay under EXIT).
    engine::Screen::SetSize(1024, 768);
    LaunchPastLoading();
    // With the catalogue the dialog keeps its grid's room.
    game::JsonLoading::isJsonLoaded = true;
    const engine::Button* exit = app::FindActiveButton(h->world(), "btnExit");
    ASSERT_NE(exit, nullptr);
    const glm::vec2 at = app::CentreOf(*exit);
    ASSERT_TRUE(h->Tap("btnExit"));
    const engine::Button* quit = app::FindActiveButton(h->world(), "btnQuit");
    ASSERT_NE(quit, nullptr);
    const glm::vec2 second = app::CentreOf(*quit);
    ASSERT_TRUE(h->Tap("btnNo"));
    ASSERT_FALSE(Showing("CanvMoreApps"));
    // Both taps reach the game before the frame that shows the dialog.
    engine::Input::FeedPointerDown(0, at);
    engine::Input::FeedPointerUp(0, at);
    engine::Input::FeedPointerDown(0, second);
    engine::Input::FeedPointerUp(0, second);
    h->Step(6);
    EXPECT_FALSE(h->engine().quitRequested());
    ASSERT_TRUE(Showing("CanvMoreApps"));
    // A tap that begins once the dialog is up presses its buttons as ever.
    ASSERT_TRUE(h->Tap("btnQuit"));
    EXPECT_TRUE(h->engine().quitRequested());
}

TEST_F(PlayerFlows, EverySoundToggleShowsTheStoredSetting) {
    LaunchPastLoading({{PPs::PPAUDIO_TOGGLE, 1}});
    const game::UIMainMenu* menu = FindAnywhere("MainMenuPanel")->GetComponent<game::UIMainMenu>();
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
        EXPECT_EQ(GameLoader::CurrentLevel, c.level);
        EXPECT_EQ(engine::Prefs::GetInt(PPs::PPCURR_LEVEL), c.storedAfterStart);
        h->Step(3);
        game::ScoreCollection::score =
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
    game::ScoreCollection::score = GameLoader::LevelRule(GameLoader::LevelFinishNeedShoot, 1);
    h->Step();
    h->Tap("btnPause"); // the level is won: nothing to pause
    EXPECT_FALSE(Showing("PlayPauseExit"));
}

// The banner, as the advert overlay places it, against everything a player may see of each
// screen: every button, picture and text of the screen with all its optional parts shown (the
// shade behind a screen, which fills the whole screen, aside). The menu screens are shown one at
// a time over the main menu's backdrop; in a level the start message is shown with the banner,
// and START takes the banner away for the play itself (the controls, the scope picture), until
// the player goes back to the main menu.
class BannerBeside : public PlayerFlows {
protected:
    struct Shape {
        int width, height;
        std::optional<engine::Rect> safeArea;
    };
    static constexpr Shape kShapes[] = {{1280, 720, {}},
                                        {1024, 768, {}},
                                        {2400, 1080, {}},
                                        {2400, 1080, engine::Rect{132, 0, 2136, 1040}}};

    static std::string NameOf(const Shape& s) {
        return std::to_string(s.width) + "x" + std::to_string(s.height) +
               (s.safeArea ? " with a safe area" : "");
    }
    void TearDown() override {
        engine::Screen::ClearSafeArea();
        PlayerFlows::TearDown();
    }
    // A run on the main menu with the adverts online, the loading screen's interstitial closed.
    void LaunchWithBanner(const Shape& s, const std::map<std::string, int>& stored = {}) {
        engine::Screen::SetSize(s.width, s.height);
        if (s.safeArea)
            engine::Screen::SetSafeArea(*s.safeArea);
        else
            engine::Screen::ClearSafeArea();
        OpenPrefs();
        Launch(stored, true);
        h->pressStartMessage = false;
        h->StepSeconds(5.2f);
        ASSERT_TRUE(h->Tap(engine::AdOverlay::kCloseButtonName));
        h->Step();
    }
    std::optional<engine::Rect> Banner() const {
        engine::GameObject* banner = FindAnywhere("AdBanner");
        if (!banner || !banner->activeInHierarchy()) return std::nullopt;
        return engine::RectTransform::ScreenRectOf(*banner);
    }
    static void ShowAll(engine::GameObject& object) {
        if (!object.activeSelf()) object.SetActive(true);
        for (const auto& child : object.children())
            ShowAll(*child);
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    }
    static std::string PathOf(const engine::GameObject& object) {
        return object.parent() ? PathOf(*object.parent()) + "/" + object.name() : object.name();
    }
    // Every visible button, picture and text of the screen on `root` clear of the banner.
    void ExpectClearOfTheBanner(const char* root, const engine::Rect& banner) const {
        SCOPED_TRACE(root);
        engine::GameObject* object = h->world().FindRoot(root);
        ASSERT_NE(object, nullptr);
        const auto* canvas = object->GetComponent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        const engine::Rect screen = canvas->screenRect();
        int seen = 0;
        for (const engine::GameObject* element : canvas->Elements()) {
            if (!element->GetComponent<engine::Image>() && !element->GetComponent<engine::Text>() &&
                !element->GetComponent<engine::Button>())
                continue;
            const engine::Rect r = engine::RectTransform::ScreenRectOf(*element);
            if (r.width >= screen.width && r.height >= screen.height) continue; // the shade
            ++seen;
            EXPECT_FALSE(Overlap(r, banner)) << PathOf(*element);
        }
        EXPECT_GT(seen, 3);
    }
};

TEST_F(BannerBeside, EveryMenuScreen) {
    const char* screens[] = {"MainMneuCanv", "WeaponSelectionMenu", "CanvLevels",
                             "CanInfo",      "CansSetting",         "CanvMissionAchivements",
                             "CanvMoreApps", "CanvLoader",          "PlayPauseExit"};
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(NameOf(s));
        LaunchWithBanner(s);
        const std::optional<engine::Rect> banner = Banner();
        ASSERT_TRUE(banner.has_value());
        for (const char* screen : screens) {
            // This screen alone, with everything it may show.
            for (const char* other : screens)
                if (engine::GameObject* panel = h->world().FindRoot(other)->GetChild(0))
                    panel->SetActive(other == screen);
            ShowAll(*h->world().FindRoot(screen)->GetChild(0));
            ExpectClearOfTheBanner(screen, *banner);
        }
    }
}

TEST_F(BannerBeside, TheStartMessageAndThenNoBannerInPlayUntilTheMainMenu) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(NameOf(s));
        LaunchWithBanner(s, {{PPs::PPMAX_LEVEL, 2}});
        PPs::sttcSelectedWeaponNumber = 1; // a rifle, for the scope
        ASSERT_TRUE(h->Tap("btnLevels"));
        ASSERT_TRUE(h->Tap("btnLevel2"));
        StepUntilScene("GamePlay");
        ASSERT_EQ(Scene(), "GamePlay");
        h->Step();
        ASSERT_TRUE(Showing("StartMessage"));
        const std::optional<engine::Rect> banner = Banner();
        ASSERT_TRUE(banner.has_value());
        ExpectClearOfTheBanner("StartMessage", *banner);
        ASSERT_TRUE(h->Tap("btnStart"));
        h->StepSeconds(1.0f);
        EXPECT_FALSE(Banner().has_value());
        // Zoomed through the scope, paused: still none.
        ASSERT_TRUE(h->Tap("btnScope"));
        h->Step();
        EXPECT_FALSE(Banner().has_value());
        h->PressBack();
        h->Step();
        ASSERT_TRUE(Showing("PlayPauseExit"));
        EXPECT_FALSE(Banner().has_value());
        ASSERT_TRUE(h->Tap("btnExitToMenu"));
        h->Step(2);
        ASSERT_EQ(Scene(), "Mainmenu");
        EXPECT_TRUE(Banner().has_value());
    }
}

// The screen grows in the middle of a run (the window went fullscreen): the advert's close button
// and the HUD's top row are laid out at the new size and answer taps there, not at the old place.
TEST_F(PlayerFlows, ALayoutFollowsTheScreenWhenItsSizeChanges) {
    OpenPrefs();
    Launch({{PPs::PPMAX_LEVEL, 1}}, true);
    h->pressStartMessage = false;
    h->StepSeconds(5.2f);
    const engine::Button* close = app::FindActiveButton(h->world(), "btnAdClose");
    ASSERT_NE(close, nullptr);
    const glm::vec2 before = app::CentreOf(*close);
    engine::Screen::SetSize(1920, 1080);
    h->Step();
    const engine::Rect now = close->ScreenRect();
    EXPECT_GT(now.x, 1700.0f);
    EXPECT_LE(now.x + now.width, 1920.0f);
    EXPECT_GT(now.y, 900.0f);
    EXPECT_LE(now.y + now.height, 1080.0f);
    testsupport::Harness& harness = *h;
    auto tapAt = [&](glm::vec2 at) {
        engine::Input::FeedPointerDown(0, at);
        harness.Step();
        engine::Input::FeedPointerUp(0, at);
        harness.Step(2);
    };
    tapAt(before);
    EXPECT_TRUE(engine::AdNetwork::Get().showing().has_value()) << "nothing is at the old place";
    tapAt(app::CentreOf(*close));
    EXPECT_FALSE(engine::AdNetwork::Get().showing().has_value());
    // In a level: the top row stands at the top of the larger screen.
    ASSERT_TRUE(h->Tap("btnLevels"));
    ASSERT_TRUE(h->Tap("btnLevel1"));
    StepUntilScene("GamePlay");
    ASSERT_EQ(Scene(), "GamePlay");
    h->Step();
    ASSERT_TRUE(h->Tap("btnStart"));
    for (const char* name : {"hudLevel", "hudTime", "hudBottles"}) {
        SCOPED_TRACE(name);
        engine::GameObject* pill = FindAnywhere(name);
        ASSERT_NE(pill, nullptr);
        const engine::Rect r = engine::RectTransform::ScreenRectOf(*pill);
        EXPECT_LE(r.y + r.height, 1080.0f);
        EXPECT_GT(r.y + r.height, 1080.0f - 40.0f);
    }
    ASSERT_TRUE(h->Tap("btnPause"));
    EXPECT_TRUE(Showing("PlayPauseExit"));
}

} // namespace
