// The slow-motion look at the last needed bottle's shot: only on that shot, only when allowed,
// gone after about a second of real time or at a tap, and the level finishes as it would anyway.
#include "weapon/BulletCam.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/GameClasses.h"
#include "outcome/GameOver.h"
#include "progress/GameLoader.h"
#include "support/Harness.h"
#include "targets/ScoreCollection.h"

#include <gtest/gtest.h>

#include <string>

using game::BulletCam;
using game::GameOver;

namespace {

// The player's view looks along +z from the origin at a bottle 10 m ahead.
const char* const kScene = R"({"scene": "Test", "objects": [
  {"name": "Player", "children": [
    {"name": "Main Camera", "components": [{"type": "Camera", "field_of_view": 60}], "children": [
      {"name": "GunAndHands", "layer": "Ignore Raycast", "components": [
        {"type": "AudioSource"},
        {"type": "PlayerTendency", "bullet_shot": "prefabs/player_bullet.json",
         "golistartpos": "@./Muzzle",
         "txtShootCount": "@CanvasInput/Canvas/Panel/txtShootCount#Text"},
        {"type": "GameOver"}],
       "children": [{"name": "Muzzle", "transform": {"position": [0, -0.1, 0.6]}}]}]}]},
  {"name": "CanvasInput", "children": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "children": [
        {"name": "txtlevelno", "components": [{"type": "Text"}]},
        {"name": "txttimner", "components": [{"type": "Text"}]},
        {"name": "txtShootCount", "components": [{"type": "Text"}]},
        {"name": "btnshoot", "components": [
          {"type": "RectTransform", "anchored_position": [400, -250], "size_delta": [160, 160]},
          {"type": "Image"},
          {"type": "Button",
           "on_click": ["@Player/Main Camera/GunAndHands#PlayerTendency.OnClickgun_fire"]}]}]}]}]},
  {"name": "CanvasGameOver", "children": [{"name": "ResultPanel", "active": false}]},
  {"name": "Bakcground_musics", "components": [{"type": "AudioSource"}]},
  {"name": "Sound", "components": [{"type": "AudioSource"}]},
  {"name": "Bottle", "tag": "bullet", "transform": {"position": [0, -0.1, 10]},
   "components": [{"type": "BoxCollider", "trigger": true, "size": [0.4, 1, 0.4]},
                  {"type": "BottleDestroy", "glass_breck": "prefabs/glass_break.json"}]}
]})";

class BulletCamShot : public ::testing::Test {
protected:
    void SetUp() override {
        game::ResetSharedState();
        engine::Screen::SetSize(1280, 720);
        game::GameLoader::CurrentLevel = 1;
    }
    void TearDown() override {
        BulletCam::allowed = false;
        game::ResetSharedState();
    }

    // Loads the scene with `broken` bottles of the level already broken and fires at the bottle.
    void FireWith(int broken) {
        ASSERT_TRUE(h.LoadText(kScene));
        h.Step();
        game::ScoreCollection::score = broken;
        ASSERT_TRUE(h.Tap("btnshoot"));
    }
    static int Needed() {
        return game::GameLoader::CurrentLevelRule(game::GameLoader::LevelFinishNeedShoot);
    }
    float View() const { return engine::Camera::Main()->fieldOfView; }

    testsupport::Harness h;
};

TEST_F(BulletCamShot, OnlyTheLastNeededBottleWhenAllowedSlowsTime) {
    struct Case {
        bool allowed;
        int brokenBefore;
        bool slows;
    };
    const Case cases[] = {
        {true, Needed() - 1, true}, {false, Needed() - 1, false}, {true, Needed() - 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.allowed) + " " + std::to_string(c.brokenBefore));
        game::ResetSharedState();
        BulletCam::allowed = c.allowed;
        FireWith(c.brokenBefore);
        // Slowed the most from the shot on, while the bullet is still in flight.
        EXPECT_EQ(engine::Time::timeScale(), c.slows ? BulletCam::kFlightScale : 1.0f);
        h.StepSeconds(0.6f);
        // The bottle breaks either way; only the last one finishes the level.
        EXPECT_EQ(game::ScoreCollection::score, c.brokenBefore + 1);
        EXPECT_EQ(GameOver::isLevelFinish, c.brokenBefore + 1 >= Needed());
        if (c.slows) {
            EXPECT_LT(View(), 60.0f); // closing in
            EXPECT_EQ(engine::Time::timeScale(), BulletCam::kTimeScale) << "the burst, slowed";
        }
        h.StepSeconds(static_cast<float>(BulletCam::kRealSeconds));
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(View(), 60.0f);
    }
}

TEST_F(BulletCamShot, LastsAboutASecondOfRealTimeAfterTheBreakAndATapEndsIt) {
    BulletCam::allowed = true;
    FireWith(Needed() - 1);
    // Stepped until the bottle breaks: the flight is drawn out, but never past its limit.
    float flight = 0.0f;
    while (game::ScoreCollection::score < Needed() && flight < 2.0f) {
        EXPECT_EQ(engine::Time::timeScale(), BulletCam::kFlightScale);
        h.StepSeconds(0.05f);
        flight += 0.05f;
    }
    EXPECT_LE(flight, BulletCam::kFlightRealSeconds + 0.06);
    h.StepSeconds(0.8f);
    EXPECT_EQ(engine::Time::timeScale(), BulletCam::kTimeScale);
    // Slowed, the level's own one-second wait before the result panel is still running.
    EXPECT_TRUE(GameOver::isLevelFinish);
    h.StepSeconds(0.3f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    game::ResetSharedState();
    FireWith(Needed() - 1);
    ASSERT_EQ(engine::Time::timeScale(), BulletCam::kFlightScale);
    h.TouchDown(3, 100, 600);
    h.Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(View(), 60.0f);
    h.TouchUp(3, 100, 600);
    h.StepSeconds(0.5f);
    EXPECT_TRUE(GameOver::isLevelFinish); // the finish comes as it would have
}

} // namespace
