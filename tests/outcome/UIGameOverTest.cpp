// The result screen: what it shows for each outcome, the progress it stores and saves, the
// interstitial cadence, its buttons and the in-scene restart.
#include "outcome/UIGameOver.h"
#include "engine/ads/AdNetwork.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameClasses.h"
#include "level/GameplayLoader.h"
#include "outcome/GameOver.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "promo/JsonLoading.h"
#include "support/Harness.h"
#include "targets/ScoreCollection.h"
#include "weapon/PlayerTendency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using game::GameLoader;
using game::GameOver;
using game::PPs;
using game::UIGameOver;

// Builds the JSON of one button whose click entry names a UIGameOver method on the panel, so
// `operation` must be spelled exactly as that method is registered. Only `x` differs between
// buttons: they stand 300 apart and are 150 wide, so none covers its neighbour when a test taps
// it.
std::string Button(const char* name, const char* operation, int x) {
    return std::string(R"({"name": ")") + name + R"(", "components": [
        {"type": "RectTransform", "anchored_position": [)" +
           std::to_string(x) + R"(, -200], "size_delta": [150, 80]},
        {"type": "Image"}, {"type": "Button", "on_click": ["@CanvasGameOver/Panel#UIGameOver.)" +
           operation + R"("]}]})";
}

// The result canvas with its panel (inactive, as during play) and the more-apps dialog root.
std::string ResultCanvas() {
    // Yields two root objects joined by a comma, without enclosing brackets, because Load pastes
    // them into its object list. Panel has to stay the first child of CanvasGameOver, and
    // MoreAppsDialog the first child of CanvMoreApps, as the tests reach both by index 0.
    return R"({"name": "CanvasGameOver", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "active": false, "components": [{"type": "UIGameOver"}], "children": [)" +
           Button("btnreplay", "OnClickReplayBtn", -450) + "," +
           Button("btnnextLevel", "OnClickNextLvl", -150) + "," +
           Button("btnmainmenu", "OnClickMainMenu", 150) + "," +
           Button("btnmoregames", "OnClickMoreGames", 450) + R"(,
      {"name": "txtgreeting", "components": [{"type": "Text"}]},
      {"name": "txtresult", "components": [{"type": "Text"}]}]}]},
  {"name": "CanvMoreApps", "children": [{"name": "MoreAppsDialog", "active": false}]})";
}

// Gives each test its own preference file, reset shared state and a fresh log capture. Tests that
// walk through several cases call TearDown and SetUp themselves between them. The harness is a
// member and outlives those calls, so each case has to Load its scene again.
class ResultScreen : public ::testing::Test {
protected:
    void SetUp() override {
        game::ResetSharedState();
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for repeated SetUp calls within one process.
        static int counter = 0;
        prefsPath = (std::filesystem::temp_directory_path() /
                     ("shardwick-result-" + std::to_string(::getpid()) + "-" +
                      std::to_string(counter++) + ".json"))
                        .string();
        engine::Prefs::Open(prefsPath);
        engine::Log::StopCapture(); // each story reads only its own lines
        engine::Log::StartCapture();
    }
    void TearDown() override {
        // An opened result panel stops time for the whole process, so the scale is put back before
        // another test steps frames.
        engine::Time::SetTimeScale(1.0f);
        game::ResetSharedState();
        // One test switches the report on and another relies on it being off by default, so it is
        // cleared here whichever runs first.
        UIGameOver::printResultLines = false;
        // The error code overload keeps remove from throwing. Many tests never save, so a file
        // that does not exist is an ordinary case.
        std::error_code ec;
        std::filesystem::remove(prefsPath, ec);
        std::filesystem::remove(prefsPath + ".bak", ec);
    }

    // `extraObjects` is pasted straight after the canvas objects, so it must begin with a comma or
    // be empty. A failed assertion here leaves only this helper, not the test that called it.
    void Load(const std::string& extraObjects = "") {
        ASSERT_TRUE(
            h.LoadText(R"({"scene": "Test", "objects": [)" + ResultCanvas() + extraObjects + "]}"));
        h.Step();
    }
    // Looks the panel up afresh on each call, so no pointer is kept across a scene load. A scene
    // from Load must be present, since a root that is not found is not checked for.
    engine::GameObject* Panel() { return h.world().FindRoot("CanvasGameOver")->GetChild(0); }
    // What the referee does one second after the outcome: activate the panel.
    void Open() {
        Panel()->SetActive(true);
        h.Step();
    }
    // Runs no frame of its own. Deactivating the panel is what lets the next Open count as a new
    // opening, which the cadence test depends on.
    void Close() { Panel()->SetActive(false); }
    bool Shown(const char* child) { return Panel()->FindChild(child)->activeSelf(); }
    std::string Text(const char* child) {
        return Panel()->FindChild(child)->GetComponent<engine::Text>()->text;
    }
    // The value saved on disk under `key`, read back as a later run would.
    std::optional<int> Saved(const std::string& key) const {
        // A second store on the same file sees only what was really saved. A value set in memory
        // but not written comes back as nullopt, which also keeps a missing key distinct from a
        // stored 0.
        engine::PrefStore disk(prefsPath);
        disk.Load();
        if (!disk.HasKey(key)) return std::nullopt;
        return disk.GetInt(key);
    }
    // Counts lines equal to the whole text, not lines containing it, and covers everything since
    // the capture was last started. Tests that open the panel repeatedly therefore compare with an
    // earlier count.
    size_t LoggedCount(const std::string& line) const {
        return static_cast<size_t>(std::count(h.Logs().begin(), h.Logs().end(), line));
    }

    std::string prefsPath;
    testsupport::Harness h;
};

// One row holds the state before the panel opens, then the levels in memory and on disk
// afterwards, then what the screen shows. A nullopt in a saved field means the key must be absent
// from the file, not merely unchanged.
struct Outcome {
    const char* story;
    int current, highest;
    bool lost, finished;
    const char* reason;
    int currentAfter, highestAfter;
    std::optional<int> savedCurrent, savedHighest;
    const char* greeting;
    const char* result;
    bool replay, next;
    const char* line; // the headless report
};

// Finishing level 2 with 6 unlocked moves the current level to 3 and leaves the highest at 6, so
// only the current level is written. Finishing level 15 has nowhere to go and writes nothing. With
// both flags set the loss wins. In the last-level row the greeting holds a real line break, while
// the raw string of the report holds a backslash and an n.
const Outcome kOutcomes[] = {
    {"first finish of level 3", 3, 3, false, true, "", 4, 4, 4, 4, "COMPLETED", "", false, true,
     R"(result: level 3, greeting "COMPLETED", result "")"},
    {"finish of level 2 with 6 unlocked", 2, 6, false, true, "", 3, 6, 3, std::nullopt, "COMPLETED",
     "", false, true, R"(result: level 2, greeting "COMPLETED", result "")"},
    {"finish of the last level", 15, 15, false, true, "", 15, 15, std::nullopt, std::nullopt,
     "COMPLETED \n Wait for new levels", "", true, false,
     R"(result: level 15, greeting "COMPLETED \n Wait for new levels", result "")"},
    {"loss by time", 4, 4, true, false, "Time UP", 4, 4, std::nullopt, std::nullopt, "", "Time UP",
     true, false, R"(result: level 4, greeting "", result "Time UP")"},
    {"both flags set", 5, 7, true, true, "Bullets Finished", 5, 7, std::nullopt, std::nullopt, "",
     "Bullets Finished", true, false, R"(result: level 5, greeting "", result "Bullets Finished")"},
};

TEST_F(ResultScreen, ShowsTheOutcomeAndStoresProgressOnlyAfterAFinish) {
    for (const Outcome& o : kOutcomes) {
        SCOPED_TRACE(o.story);
        // The framework has already called SetUp and will call TearDown at the end, so this order
        // keeps the pairs balanced. The statics are set afterwards, because both calls reset
        // shared state.
        TearDown();
        SetUp();
        UIGameOver::printResultLines = true;
        GameLoader::CurrentLevel = o.current;
        GameLoader::MaxLevel = o.highest;
        GameOver::isGameOver = o.lost;
        GameOver::isLevelFinish = o.finished;
        GameOver::strReason4GameOver = o.reason;
        Load();
        Open();

        EXPECT_EQ(Text("txtgreeting"), o.greeting);
        EXPECT_EQ(Text("txtresult"), o.result);
        EXPECT_EQ(Shown("btnreplay"), o.replay);
        EXPECT_EQ(Shown("btnnextLevel"), o.next);
        EXPECT_EQ(GameLoader::CurrentLevel, o.currentAfter);
        EXPECT_EQ(GameLoader::MaxLevel, o.highestAfter);
        EXPECT_EQ(Saved(PPs::PPCURR_LEVEL), o.savedCurrent);
        EXPECT_EQ(Saved(PPs::PPMAX_LEVEL), o.savedHighest);
        // Compares two yes or no answers: a row that stores progress must have saved at least
        // once, and any other row must not have saved at all.
        EXPECT_EQ(engine::Prefs::Store().SaveCount() > 0, o.savedCurrent.has_value());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        // Open also runs a frame, so a count of one shows that the report comes once per opening
        // and is not repeated while the panel stays up.
        EXPECT_EQ(LoggedCount(o.line), 1u);
        EXPECT_EQ(LoggedCount("Shown.. 0"), 1u) << "an interstitial is asked for every time";
    }
}

// Neither outcome flag is set here, so the panel can offer neither replay nor next level.
// printResultLines is left alone on purpose, as its default is part of what is checked.
TEST_F(ResultScreen, AnUndecidedOpeningShowsNothingAndTheReportIsOffByDefault) {
    GameLoader::CurrentLevel = GameLoader::MaxLevel = 2;
    Load();
    Open();
    EXPECT_EQ(Text("txtgreeting"), "");
    EXPECT_EQ(Text("txtresult"), "");
    EXPECT_FALSE(Shown("btnreplay"));
    EXPECT_FALSE(Shown("btnnextLevel"));
    EXPECT_FALSE(h.Logged("result: "));
}

// The expected strings make min1 the interval: with 5 and 6 the fifth opening asks and the next
// four do not, with 3 and 3 every third one asks, and with 1 and 2 each one does.
TEST_F(ResultScreen, InterstitialCadence) {
    struct Cadence {
        int min1, max1;
        const char* requests; // per opening: 1 an interstitial asked for, 0 not
    };
    for (const Cadence c :
         {Cadence{1, 2, "1111"}, Cadence{5, 6, "000010000"}, Cadence{3, 3, "001001"}}) {
        SCOPED_TRACE(c.requests);
        TearDown();
        SetUp();
        // Checked before anything is set, so these two lines also prove that the shared reset
        // brings the counters back after the previous row.
        EXPECT_EQ(UIGameOver::incrementShowAds, 0);
        EXPECT_EQ(UIGameOver::isAdsTurn, 1);
        UIGameOver::min1 = c.min1;
        UIGameOver::max1 = c.max1;
        GameLoader::CurrentLevel = GameLoader::MaxLevel = 1;
        GameOver::isGameOver = true;
        Load();
        // A small model of the screen's own counters. `sinceLast` goes back to 0 with each
        // request, and `turn` moves on only when one is made.
        int sinceLast = 0, turn = 1;
        for (const char* r = c.requests; *r; ++r) {
            const size_t before = LoggedCount("Shown.. 0");
            Open();
            Close();
            ++sinceLast;
            if (*r == '1') {
                EXPECT_EQ(LoggedCount("Shown.. 0"), before + 1);
                EXPECT_TRUE(h.Logged("Ads Turn : " + std::to_string(turn)));
                // The log line carries the turn before it advances. The turns run 1, 2, 3 and then
                // 1 again, so the four requests of the first row pass the wrap and leave the turn
                // at 2.
                turn = turn % 3 + 1;
                sinceLast = 0;
            } else {
                EXPECT_EQ(LoggedCount("Shown.. 0"), before);
            }
            EXPECT_EQ(UIGameOver::incrementShowAds, sinceLast);
            EXPECT_EQ(UIGameOver::isAdsTurn, turn);
        }
    }
}

// The interstitial a result calls for is asked for once the panel has been up for its delay in
// real time (time stands still on the panel), or at once when a button is pressed first.
TEST_F(ResultScreen, TheInterstitialWaitsUntilThePanelHasBeenSeen) {
    for (const bool press : {false, true}) {
        SCOPED_TRACE(press ? "a button pressed first" : "left alone");
        TearDown();
        SetUp();
        GameLoader::CurrentLevel = GameLoader::MaxLevel = 1;
        GameOver::isGameOver = true;
        // The other scenes here do without an Ads_Cantroal and check only the log line. This one
        // includes it, so that requests can be counted at the network itself.
        Load(R"(, {"name": "Ads", "components": [{"type": "Ads_Cantroal"}]})");
        h.Step();
        engine::AdNetwork& network = engine::AdNetwork::Get();
        // The network object is shared and its count keeps growing, so the checks compare with
        // this figure. It is read after an extra frame, so that start-up requests are already in
        // it.
        const int before = network.loadRequests();
        Open();
        EXPECT_EQ(LoggedCount("Shown.. 0"), 1u) << "the cadence decides at once";
        h.StepSeconds(0.5f);
        EXPECT_EQ(network.loadRequests(), before) << "nothing covers the panel yet";
        if (press) {
            // The tap must send the waiting request at once. It also leaves the result panel, so
            // the timed checks below do not apply to this case.
            ASSERT_TRUE(h.Tap("btnmainmenu"));
            EXPECT_EQ(network.loadRequests(), before + 1);
            continue;
        }
        // This makes 1.7 seconds with no request, and the next half second makes 2.2 with one, so
        // the delay has to lie between the two.
        h.StepSeconds(1.2f);
        EXPECT_EQ(network.loadRequests(), before);
        h.StepSeconds(0.5f);
        EXPECT_EQ(network.loadRequests(), before + 1);
        h.StepSeconds(3.0f);
        EXPECT_EQ(network.loadRequests(), before + 1) << "one request a result";
    }
}

TEST_F(ResultScreen, ReplayAndNextLevelLoadTheGameplayScene) {
    for (const bool lost : {true, false}) {
        SCOPED_TRACE(lost ? "replay" : "next level");
        TearDown();
        SetUp();
        GameLoader::CurrentLevel = GameLoader::MaxLevel = 6;
        GameOver::isGameOver = lost;
        GameOver::isLevelFinish = !lost;
        Load();
        Open();
        ASSERT_TRUE(h.Tap(lost ? "btnreplay" : "btnnextLevel"));
        EXPECT_EQ(h.engine().scenes().activeSceneName(), "GamePlay");
        // A finish raises the level when the panel opens, 6 to 7, and the button only loads the
        // scene. If the button raised it as well, this would read 8. A loss leaves it at 6.
        EXPECT_EQ(GameLoader::CurrentLevel, lost ? 6 : 7);
        if (lost) {
            EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        }
    }
}

TEST_F(ResultScreen, MainMenuLoadsTheMenuAndLetsTimeRun) {
    GameLoader::CurrentLevel = GameLoader::MaxLevel = 1;
    GameOver::isGameOver = true;
    Load();
    Open();
    ASSERT_TRUE(h.Tap("btnmainmenu"));
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "Mainmenu");
    // The scale is global and the panel left it at 0, so a menu entered without this change would
    // stand still.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ResultScreen, MoreGamesOpensTheDialogOnlyOnceTheCatalogueHasArrived) {
    GameLoader::CurrentLevel = GameLoader::MaxLevel = 1;
    GameOver::isGameOver = true;
    Load();
    Open();
    ASSERT_TRUE(h.Tap("btnmoregames"));
    EXPECT_TRUE(h.Logged("Internet Connection !! Not Available.."));
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_FALSE(h.world().FindRoot("CanvMoreApps")->GetChild(0)->activeSelf());

    // Nothing is fetched in this test. Setting the flag alone changes what the same button does,
    // and the first tap has already shown the refusal.
    game::JsonLoading::isJsonLoaded = true;
    ASSERT_TRUE(h.Tap("btnmoregames"));
    EXPECT_TRUE(Panel()->activeSelf()) << "beneath the dialog, for its NO to come back to";
    EXPECT_TRUE(h.world().FindRoot("CanvMoreApps")->GetChild(0)->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "time stays stopped behind the dialog";
}

TEST_F(ResultScreen, ResetAllRestartsTheLevelInTheScene) {
    // The level number must match the Level5 and L5 objects in the scene below.
    GameLoader::CurrentLevel = GameLoader::MaxLevel = 5;
    Load(R"(,
  {"name": "Player", "children": [{"name": "Rig"}, {"name": "Main Camera", "children": [
    {"name": "GunAndHands", "components": [{"type": "AudioSource", "play_on_awake": false},
      {"type": "CapsuleCollider", "trigger": true, "enabled": false}, {"type": "GameOver"}]}]}]},
  {"name": "Scripts", "components": [{"type": "GampPlayLoader"}]},
  {"name": "Level5", "children": [{"name": "L5", "active": false,
    "children": [{"name": "Bottle", "tag": "bullet"}]}]},
  {"name": "CanvasInput", "children": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "children": [
      {"name": "txtlevelno", "components": [{"type": "Text"}]},
      {"name": "txttimner", "components": [{"type": "Text"}]},
      {"name": "TotalBottle", "components": [{"type": "Text"}]},
      {"name": "btnshoot", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "btnOffAlarm", "components": [{"type": "Image"}, {"type": "Button"}]}]}]}]},
  {"name": "Bakcground_musics", "components": [{"type": "AudioSource", "clip": "sounds/music_loop.wav",
     "loop": true}]})");
    // Lets the level run for a second first, so there is a started level to lose and reset.
    h.StepSeconds(1.0f);
    // The level is lost as the referee would leave it.
    GameOver::isGameOver = true;
    GameOver::strReason4GameOver = "Time UP";
    engine::GameObject* overlay = h.Find("CanvasInput/Canvas/Panel");
    overlay->FindChild("btnshoot")->GetComponent<engine::Button>()->interactable = false;
    overlay->SetActive(false);
    h.Find("Bakcground_musics")->GetComponent<engine::AudioSource>()->Stop();
    // Each value is set to something the reset must change. Starting from 0 here would let the
    // later checks pass even if ResetAll did nothing.
    game::PlayerTendency::playerBulletCount = 9;
    game::ScoreCollection::score = 1;
    Open();
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);

    // The pointer is kept across the reset, which is valid because ResetAll works inside the
    // scene. A reset that reloaded the scene would leave it dangling.
    engine::GameObject* holder = h.Find("Player/Main Camera/GunAndHands");
    holder->GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
    holder->GetComponent<GameOver>()->tmr = 0.0f;

    UIGameOver& screen = *Panel()->GetComponent<UIGameOver>();
    // Called directly, as none of the canvas buttons is bound to it.
    screen.ResetAll();
    EXPECT_TRUE(screen.strGameResult.empty());
    EXPECT_TRUE(screen.strReason4GameOver.empty());
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_FALSE(GameOver::isGameOver);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_TRUE(h.Find("CanvasInput/Canvas/Panel"));
    EXPECT_TRUE(
        h.Find("CanvasInput/Canvas/Panel/btnshoot")->GetComponent<engine::Button>()->interactable);
    EXPECT_EQ(game::PlayerTendency::playerBulletCount, 0);
    EXPECT_EQ(game::ScoreCollection::score, 0);
    // Without this check the comparison below could hold with both values at 0, since tmr was just
    // set to that.
    EXPECT_GT(game::GameplayLoader::timer, 0.0f);
    EXPECT_FLOAT_EQ(holder->GetComponent<GameOver>()->tmr, game::GameplayLoader::timer);
    EXPECT_TRUE(holder->GetComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_TRUE(h.Find("Bakcground_musics")->GetComponent<engine::AudioSource>()->isPlaying());
}

} // namespace
