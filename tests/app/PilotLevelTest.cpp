// The pilot on a small level built from the game's own classes: it breaks bottles through
// touch input, never shoots through a person, and reports the outcome.
#include "app/Pilot.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "game/GameClasses.h"
#include "outcome/GameOver.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "support/Harness.h"
#include "weapon/PlayerTendency.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace {

// Level 1 of a one-level game: four bottles, one of them straight behind a man, and the man's
// head above his body. The fire button sits at the bottom right.
constexpr const char* kLevel = R"({"scene": "GamePlay", "objects": [
  {"name": "Player", "transform": {"position": [0, 1.6, 0]}, "children": [
    {"name": "Rig"},
    {"name": "Main Camera", "components": [{"type": "Touch_ScreenMove"}], "children": [
      {"name": "GunAndHands", "layer": "Ignore Raycast", "transform": {"position": [0.2, -0.25, 0.4]},
       "components": [
         {"type": "AudioSource"},
         {"type": "CapsuleCollider", "trigger": true, "radius": 0.4, "height": 1.8},
         {"type": "PlayerTendency", "bullet_shot": "prefabs/player_bullet.json",
          "golistartpos": "@./Muzzle", "Gun1": "@./1"},
         {"type": "GameOver"}],
       "children": [
         {"name": "1", "active": false},
         {"name": "Muzzle", "transform": {"position": [0, 0.05, 0.35]}}]}]}]},
  {"name": "Scripts", "components": [{"type": "GampPlayLoader"}]},
  {"name": "Sound", "components": [{"type": "AudioSource"}]},
  {"name": "Bakcground_musics", "components": [{"type": "AudioSource"}]},
  {"name": "Level1", "children": [
    {"name": "L1", "active": false, "children": [
      {"template": "prefabs/bottle.json", "name": "Left", "transform": {"position": [-3, 1.2, 12]}},
      {"template": "prefabs/bottle.json", "name": "High", "transform": {"position": [2, 2.5, 15]}},
      {"template": "prefabs/bottle.json", "name": "Right", "transform": {"position": [5, 1, 10]}},
      {"template": "prefabs/bottle.json", "name": "Shielded", "transform": {"position": [0, 1.5, 14]}},
      {"name": "Man", "tag": "Enemybody", "transform": {"position": [0, 1.5, 8]},
       "components": [{"type": "BoxCollider", "size": [0.6, 1.8, 0.4]}]},
      {"name": "ManHead", "tag": "Enemyhead", "transform": {"position": [0, 2.6, 8]},
       "components": [{"type": "SphereCollider", "radius": 0.15}]}]}]},
  {"name": "CanvasInput", "children": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "children": [
        {"name": "txtlevelno", "components": [{"type": "Text"}]},
        {"name": "txttimner", "components": [{"type": "Text"}]},
        {"name": "TotalBottle", "components": [{"type": "Text"}]},
        {"name": "btnshoot", "components": [
          {"type": "RectTransform", "anchor_min": [1, 0], "anchor_max": [1, 0], "pivot": [1, 0],
           "anchored_position": [-40, 40], "size_delta": [160, 160]},
          {"type": "Image"},
          {"type": "Button", "on_click": ["@Player/Main Camera/GunAndHands#PlayerTendency.OnClickgun_fire"]}]},
        {"name": "btnOffAlarm", "components": [
          {"type": "RectTransform", "anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1],
           "anchored_position": [20, -20], "size_delta": [100, 60]},
          {"type": "Image"}, {"type": "Button"}]}]}]}]},
  {"name": "CanvasGameOver", "components": [{"type": "Canvas", "sort_order": 2}], "children": [
    {"name": "Result", "active": false, "components": [{"type": "UIGameOver"}], "children": [
      {"name": "btnreplay", "components": [
        {"type": "RectTransform", "anchored_position": [-150, -100], "size_delta": [200, 80]},
        {"type": "Image"}, {"type": "Button", "on_click": ["@CanvasGameOver/Result#UIGameOver.OnClickReplayBtn"]}]},
      {"name": "btnnextLevel", "components": [
        {"type": "RectTransform", "anchored_position": [150, -100], "size_delta": [200, 80]},
        {"type": "Image"}, {"type": "Button", "on_click": ["@CanvasGameOver/Result#UIGameOver.OnClickNextLvl"]}]},
      {"name": "txtgreeting", "components": [{"type": "Text"}]},
      {"name": "txtresult", "components": [{"type": "Text"}]}]}]}
]})";

// A full-screen advert as the advert stand-in shows one: a canvas over everything whose panel
// takes every tap, with the close button "btnAdClose" at its top right.
int g_advertsClosed = 0;
// SetUp registers it by name, which is what lets the level text list it as a component and lets
// the close button reach Close through its on_click entry.
class AdvertStandIn : public engine::Behaviour {
public:
    // Hides the first child of the object it sits on, the AdFullScreen panel, and leaves AdOverlay
    // itself active. The count lets a test tell one close from none or several.
    void Close() {
        ++g_advertsClosed;
        gameObject().GetChild(0)->SetActive(false);
    }
};

// A fragment, not JSON by itself: the leading comma continues the level's object list. Sort order
// 50 puts it above the result canvas, which has 2.
constexpr const char* kAdvert = R"(,
  {"name": "AdOverlay", "components": [{"type": "Canvas", "sort_order": 50}, {"type": "AdvertStandIn"}],
   "children": [
    {"name": "AdFullScreen", "components": [
      {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
      {"type": "Image"}], "children": [
      {"name": "btnAdClose", "components": [
        {"type": "RectTransform", "anchor_min": [1, 1], "anchor_max": [1, 1], "pivot": [1, 1],
         "anchored_position": [-20, -20], "size_delta": [80, 80]},
        {"type": "Image"}, {"type": "Button", "on_click": ["@AdOverlay#AdvertStandIn.Close"]}]}]}]})";

// The level with the advert showing over it from the start.
std::string WithAdvert(const char* level) {
    std::string text = level;
    // The last ']' in the level closes its "objects" array, so the advert becomes the final
    // element. The array must already hold an object, or the leading comma would be invalid JSON.
    text.insert(text.rfind(']'), std::string(kAdvert) + "\n");
    return text;
}

// Each test sets the rules, calls Fly once, then reads the pilot's results, the printed text and
// the harness log. A second Fly would add a second pilot to the same engine.
class PilotOnALevel : public ::testing::Test {
public:
    void SetUp() override {
        static std::once_flag once;
        // gtest builds a new fixture for every test, so the flag keeps the registration to one per
        // process.
        std::call_once(once, [] {
            engine::ClassRegistry::Register<AdvertStandIn>("AdvertStandIn")
                .Operation("Close", &AdvertStandIn::Close);
        });
        g_advertsClosed = 0;
        // The game keeps state such as the current level in static members, which would otherwise
        // carry over from the test before. This has to come before a test calls Rules.
        game::ResetSharedState();
        // Buttons are anchored to corners of the screen, so its size decides where the pilot has
        // to touch them.
        engine::Screen::SetSize(1280, 720);
        ASSERT_TRUE(h.LoadText(R"({"scene": "Mainmenu", "objects": []})", "Mainmenu"));
        out = std::tmpfile();
        ASSERT_NE(out, nullptr);
    }
    // gtest calls this even when an ASSERT in SetUp has failed, and then the file may never have
    // been opened.
    void TearDown() override {
        if (out) std::fclose(out);
    }

    // Level 1's rules: seconds, bottles needed, bullets given.
    void Rules(int seconds, int need, int bullets) {
        // Fills the entries of all levels alike, so each table has its full length although only
        // level 1 is played.
        game::GameLoader::LevelFinishTime.assign(game::PPs::TOTAL_LEVEL, seconds);
        game::GameLoader::LevelFinishNeedShoot.assign(game::PPs::TOTAL_LEVEL, need);
        game::GameLoader::LevelGivenBullet.assign(game::PPs::TOTAL_LEVEL, bullets);
    }

    // Runs the pilot over level 1 until it is done (or 60 s); what it printed.
    std::string Fly(const char* level = kLevel) {
        // The pilot's callback refers to this local and the engine keeps the pilot, so no frame
        // may be stepped after Fly returns.
        bool load = false;
        app::PilotOptions options;
        options.firstLevel = options.lastLevel = 1;
        pilot = static_cast<app::Pilot*>(&h.engine().AddSystem(std::make_unique<app::Pilot>(
            options,
            [&load](int n) {
                // Only notes the request. The loop below loads the scene between two frames, not
                // while the pilot is still in the middle of one.
                game::GameLoader::CurrentLevel = n;
                load = true;
            },
            out)));
        // 3600 frames of a sixtieth of a second make the 60 s. Running out of frames is no failure
        // here, so callers check done() or the number of results.
        for (int frame = 0; frame < 3600 && !pilot->done(); ++frame) {
            h.Step();
            if (load) {
                load = false;
                // EXPECT, because gtest's ASSERT macros can't be used in a function that returns a
                // value.
                EXPECT_TRUE(h.LoadText(level, "GamePlay"));
            }
        }
        // The pilot's writes leave the position at the end. Rewinding also makes the switch from
        // writing to reading valid on the same stream.
        std::rewind(out);
        std::string text;
        // An int, so that EOF stays distinct from every byte value.
        for (int c; (c = std::fgetc(out)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }

    testsupport::Harness h;
    std::FILE* out = nullptr;
    // Owned by the engine inside h; null until Fly has run.
    app::Pilot* pilot = nullptr;
};

TEST_F(PilotOnALevel, BreaksTheBottlesItCanShootSafelyAndFinishes) {
    // Left, High and Right are in the open, so three needed bottles can be had without the
    // shielded one.
    Rules(30, 3, 6);
    const std::string printed = Fly();
    ASSERT_TRUE(pilot->done());
    // Fatal, since the checks below index the first result.
    ASSERT_EQ(pilot->results().size(), 1u);
    EXPECT_TRUE(pilot->results()[0].finished) << printed;
    // One bullet per bottle: three of the six given, with no miss.
    EXPECT_EQ(pilot->results()[0].bullets, 3) << printed;
    EXPECT_EQ(pilot->exitStatus(), 0);
    // No shot ray ever struck the man.
    EXPECT_FALSE(h.Logged("Enemybody this is with bullet touched"));
    EXPECT_FALSE(h.Logged("Enemyhead this is with bullet touched"));
    EXPECT_EQ(h.Find("Man")->tag(), "Enemybody"); // nor did a bullet
    // From the gun at (0.2, 1.35, 0.4) to this bottle at (0, 1.5, 14), the line crosses z = 8 near
    // (0.09, 1.43). The man's box spans x -0.3 to 0.3 and y 0.6 to 2.4 there, so he blocks it.
    EXPECT_NE(h.Find("Shielded"), nullptr);
    // rfind from position 0 tests for a prefix. The seconds that follow are left unchecked, and
    // the next check resumes after them.
    EXPECT_EQ(printed.rfind("level 1: finished in ", 0), 0u) << printed;
    EXPECT_NE(printed.find(", 3 bullets\npilot: 1 of 1 levels finished\n"), std::string::npos)
        << printed;
    EXPECT_TRUE(h.engine().quitRequested());
    EXPECT_EQ(h.engine().exitStatus(), 0);
}

TEST_F(PilotOnALevel, HoldsFireWhenEveryBottleLeftIsBehindAPersonAndReportsTheLoss) {
    // Six bullets leave three to spare, so it is the blocked line and not a lack of ammunition
    // that stops the fourth shot.
    Rules(4, 4, 6); // the shielded bottle would be the fourth
    const std::string printed = Fly();
    ASSERT_EQ(pilot->results().size(), 1u);
    EXPECT_FALSE(pilot->results()[0].finished);
    EXPECT_EQ(pilot->results()[0].reason, "Time UP");
    EXPECT_EQ(pilot->results()[0].bullets, 3);
    EXPECT_FALSE(h.Logged("Enemybody this is with bullet touched"));
    // The time equals the 4 s limit: the pilot waits for the clock to run out instead of giving up
    // early.
    EXPECT_NE(printed.find("level 1: lost (Time UP) after 4.0 s, 3 bullets\n"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("pilot: 0 of 1 levels finished"), std::string::npos);
    // A lost level shows in the exit status too, where the won run gave 0.
    EXPECT_EQ(h.engine().exitStatus(), 1);
}

TEST_F(PilotOnALevel, ClosesAFullScreenAdvertWithItsButtonBeforeItPlays) {
    Rules(30, 3, 6);
    // Kept in a variable so the text behind c_str() lasts through Fly, which loads it some frames
    // in.
    const std::string level = WithAdvert(kLevel);
    const std::string printed = Fly(level.c_str());
    EXPECT_EQ(g_advertsClosed, 1);
    ASSERT_EQ(pilot->results().size(), 1u);
    EXPECT_TRUE(pilot->results()[0].finished) << printed;
    // The same count as without the advert, so closing it cost no shot.
    EXPECT_EQ(pilot->results()[0].bullets, 3) << printed;
    EXPECT_FALSE(h.Logged("Enemybody this is with bullet touched"));
}

TEST_F(PilotOnALevel, AMenuThatDoesNotLeadOnEndsTheRunNamingTheScreen) {
    // A main menu whose Play button never becomes pressable.
    ASSERT_TRUE(h.LoadText(R"({"scene": "Mainmenu", "objects": [
      {"name": "MainMneuCanv", "components": [{"type": "Canvas"}], "children": [
        {"name": "MainMenuPanel", "children": [
          {"name": "btnPlay", "components": [
            {"type": "RectTransform", "size_delta": [300, 100]}, {"type": "Image"},
            {"type": "Button", "interactable": false}]}]}]}]})",
                           "Mainmenu"));
    // No Rules call is needed, as the run ends before a level is played.
    const std::string printed = Fly();
    ASSERT_TRUE(pilot->done()) << printed;
    // The whole text can be compared because time and bullets are both zero.
    EXPECT_EQ(printed, "level 1: lost (the main menu did not lead on) after 0.0 s, 0 bullets\n"
                       "pilot: 0 of 1 levels finished\n");
    EXPECT_EQ(h.engine().exitStatus(), 1);
}

} // namespace
