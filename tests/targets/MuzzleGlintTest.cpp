// A gunman's muzzle glint: dark until the last second before his shot is due, lit through it,
// dark again just after, and never lit while he stands down.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/GameClasses.h"
#include "support/Harness.h"
#include "targets/EnemyTendency.h"

#include <gtest/gtest.h>

namespace {

// The gunman starts inactive so that his wait counts from the test's SetActive. The glint starts
// inactive too, so it reads as dark until something turns it on.
constexpr const char* kScene = R"({"scene": "Test", "objects": [
  {"name": "Player", "children": [{"name": "Rig"}, {"name": "Main Camera"}]},
  {"name": "bulletRoundFig", "transform": {"position": [0, 1.6, 0]}},
  {"name": "Gunman", "tag": "Enemybody", "active": false,
   "transform": {"position": [0, 0, 10], "rotation": [0, 180, 0]},
   "components": [
     {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
     {"type": "Animator", "controller": {"parameters": {"isAlerted": false, "isDead": false},
                                         "states": [{"name": "Idle"}]}},
     {"type": "EnemyTendency", "enemyBullet": "prefabs/enemy_bullet.json",
      "enemyStartBulletTrans": "@./Muzzle", "ebulletSound1": "sounds/enemy_shot.wav"}],
   "children": [{"name": "Muzzle", "transform": {"position": [0, 1.6, 0.5]},
                 "components": [{"type": "MuzzleGlint", "glint": "@./Glint"}],
                 "children": [{"name": "Glint", "active": false}]}]}]})";

class Glint : public ::testing::Test {
protected:
    // The tests change the static delay, which would otherwise carry over into the next test.
    void SetUp() override { game::ResetSharedState(); }
    void TearDown() override { game::ResetSharedState(); }

    bool Lit() {
        return h.world().FindRoot("Gunman")->FindChild("Muzzle/Glint")->activeSelf();
    }

    testsupport::Harness h;
};

TEST_F(Glint, ShowsForTheLastSecondBeforeTheShot) {
    // Must be set before the gunman is activated, because the delay is taken at that moment.
    game::EnemyTendency::Time_EnemeStartShoot = 3.0f;
    ASSERT_TRUE(h.LoadText(kScene));
    h.Step();
    h.world().FindRoot("Gunman")->SetActive(true);
    h.StepSeconds(1.8f);
    EXPECT_FALSE(Lit());
    h.StepSeconds(0.4f); // 2.2 s: within the last second
    EXPECT_TRUE(Lit());
    h.StepSeconds(0.7f); // 2.9 s
    EXPECT_TRUE(Lit());
    h.StepSeconds(0.4f); // 3.3 s: the shot has gone
    EXPECT_FALSE(Lit());
    // The bullet shows that the glint went dark after a real shot, not because the wait was lost.
    EXPECT_EQ(h.world().FindGameObjectsWithTag("Enemybullet").size(), 1u);
}

TEST_F(Glint, StaysDarkWhileTheGunmanIsOff) {
    game::EnemyTendency::Time_EnemeStartShoot = 2.0f;
    ASSERT_TRUE(h.LoadText(kScene));
    h.Step();
    engine::GameObject* gunman = h.world().FindRoot("Gunman");
    gunman->SetActive(true);
    // Disabling the component leaves the muzzle and its glint component active, so the glint has
    // to notice the gunman's state for itself.
    gunman->GetComponent<game::EnemyTendency>()->SetEnabled(false);
    // With a 2 s delay the lit window would run from 1 s to 2 s, and this lands in its middle.
    h.StepSeconds(1.5f);
    EXPECT_FALSE(Lit());
}

} // namespace
