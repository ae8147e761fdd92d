// The gunmen: the shared aim point's offsets, the one shared due shot, the stand-down, the
// bullet they fire, and a bullet that reaches the player losing the level through the referee.
#include "targets/EnemyTendency.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameClasses.h"
#include "outcome/GameOver.h"
#include "progress/GameLoader.h"
#include "support/Harness.h"
#include "support/MiniScene.h"
#include "weapon/PlayerTendency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using game::EnemyTendency;
using game::PlayerTendency;

// A gunman facing -z (toward the player at the origin), inactive until the test activates him.
// `muzzle` is the rest of the muzzle's entry after its transform.
std::string Gunman(const std::string& name, float x, float yaw = 180.0f, bool active = false,
                   const std::string& muzzle = "") {
    // The yaw of 180 turns the man from +z to face -z. The muzzle text is pasted right after its
    // transform's closing brace, so it must be empty or begin with a comma.
    return R"({"name": ")" + name + R"(", "tag": "Enemybody", "active": )" +
           (active ? "true" : "false") + R"(, "transform": {"position": [)" + std::to_string(x) +
           R"(, 0, 10], "rotation": [0, )" + std::to_string(yaw) + R"(, 0]},
     "components": [
       {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
       {"type": "Animator", "controller": {"parameters": {"isAlerted": false, "isDead": false},
                                           "states": [{"name": "Idle"}]}},
       {"type": "EnemyTendency", "enemyBullet": "prefabs/enemy_bullet.json",
        "enemyStartBulletTrans": "@./Muzzle", "ebulletSound1": "sounds/enemy_shot.wav"}],
     "children": [{"name": "Muzzle", "transform": {"position": [0, 1.6, 0.5]})" +
           muzzle + "}]}";
}

// The gunmen are comma-separated entries for the children of one root, where Man() looks them up.
// The extra text follows that root's closing brace, so it has to begin with its own comma, as
// kPlayerSide does.
std::string Scene(const std::string& gunmen, const std::string& extra = "") {
    return R"({"scene": "Test", "objects": [
  {"name": "Player", "children": [{"name": "Rig"}, {"name": "Main Camera", "transform": {"position": [0, 1.6, 0]}}]},
  {"name": "bulletRoundFig", "transform": {"position": [0, 1.6, 0]}},
  {"name": "Gunmen", "children": [)" +
           gunmen + "]}" + extra + "]}";
}

class Gunmen : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests write to static settings and flags that live as long as the process, so the
        // reset runs both before and after each test to keep one test's values out of the next.
        game::ResetSharedState();
        // A fixed seed makes the random aim offsets the same on every run.
        engine::Random::Seed(7);
    }
    void TearDown() override { game::ResetSharedState(); }

    engine::GameObject* Man(const char* name) {
        // The lookup has to find inactive children too, because the tests use it to activate a
        // man. Callers dereference the result unchecked, so the name must be in the loaded scene.
        return h.world().FindRoot("Gunmen")->FindChild(name);
    }
    EnemyTendency& Behaviour(const char* name) { return *Man(name)->GetComponent<EnemyTendency>(); }
    bool Alerted(const char* name) {
        return Man(name)->GetComponent<engine::Animator>()->GetBool("isAlerted");
    }
    glm::vec3 Aim() { return h.world().FindRoot("bulletRoundFig")->transform().position(); }
    // This counts the bullets present now rather than the shots fired, so a bullet that has been
    // removed drops out of the count.
    size_t Bullets() { return h.world().FindGameObjectsWithTag("Enemybullet").size(); }

    testsupport::Harness h;
};

TEST_F(Gunmen, EachActivationMovesTheSharedAimPointTheSameOnEveryAxis) {
    struct Case {
        float low, high;
    };
    // Equal bounds make the draw certain, which allows an exact check of the sum; the wide range
    // checks the limits and that one value serves all three axes.
    for (const Case c : {Case{10.0f, 10.0f}, Case{-20.0f, 20.0f}}) {
        SCOPED_TRACE(c.high - c.low);
        EnemyTendency::bulletRoundFifMin = c.low;
        EnemyTendency::bulletRoundFifMax = c.high;
        ASSERT_TRUE(h.LoadText(Scene(Gunman("A", -1) + "," + Gunman("B", 1))));
        h.Step();
        glm::vec3 before = Aim();
        for (const char* name : {"A", "B"}) {
            Man(name)->SetActive(true);
            // No frame runs between the activation and this reading, so the aim point has to move
            // during SetActive itself.
            const glm::vec3 offset = Aim() - before;
            EXPECT_FLOAT_EQ(offset.x, offset.y);
            EXPECT_FLOAT_EQ(offset.x, offset.z);
            EXPECT_GE(offset.x, c.low);
            EXPECT_LE(offset.x, c.high);
            before = Aim(); // the next activation adds to where this one left it
        }
        if (c.low == c.high) {
            // The point starts at (0, 1.6, 0) and two activations add 10 each to every axis,
            // giving (20, 21.6, 20).
            EXPECT_EQ(Aim(), glm::vec3(20.0f, 21.6f, 20.0f));
        }
        EXPECT_TRUE(Alerted("A"));
        EXPECT_TRUE(h.Logged("Enable.."));
    }
}

// Both waits start in the same frame and end at 1 s. The due shot is a single flag and not a
// count, so setting it twice still yields one bullet: none at 0.9 s, one at 1.2 s.
TEST_F(Gunmen, TwoGunmenMadeDueInTheSameFrameGiveOneShot) {
    EnemyTendency::Time_EnemyStartShoot = 1.0f;
    EnemyTendency::bulletRoundFifMin = EnemyTendency::bulletRoundFifMax = 0.0f;
    ASSERT_TRUE(h.LoadText(Scene(Gunman("A", -1) + "," + Gunman("B", 1))));
    h.Step();
    Man("A")->SetActive(true);
    Man("B")->SetActive(true);

    h.StepSeconds(0.9f);
    EXPECT_EQ(Bullets(), 0u);
    h.StepSeconds(0.3f);
    EXPECT_EQ(Bullets(), 1u);
    EXPECT_FALSE(PlayerTendency::canEnemyShoot);

    // The first in scene order took it and stands down 2 s later; the other stays on guard.
    h.StepSeconds(2.0f);
    // The shot goes at about 1 s and the stand-down follows at about 3 s, so this look at 3.2 s
    // comes just after it.
    EXPECT_FALSE(Behaviour("A").enabled());
    EXPECT_FALSE(Alerted("A"));
    EXPECT_TRUE(Behaviour("B").enabled());
    EXPECT_TRUE(Alerted("B"));
    EXPECT_EQ(Bullets(), 1u) << "one shot for the two due settings";
}

TEST_F(Gunmen, TheDelayIsReadAtActivation) {
    EnemyTendency::Time_EnemyStartShoot = 1.0f;
    ASSERT_TRUE(h.LoadText(Scene(Gunman("A", 0))));
    h.Step();
    Man("A")->SetActive(true);
    // Raising the delay after the activation must not matter: the bullet still comes within 1.1 s,
    // which shows that the running wait keeps the value it started with.
    EnemyTendency::Time_EnemyStartShoot = 100.0f;
    h.StepSeconds(1.1f);
    EXPECT_EQ(Bullets(), 1u);
}

TEST_F(Gunmen, AGunmanDeactivatedDuringHisWaitNeverMakesHisShotDue) {
    EnemyTendency::Time_EnemyStartShoot = 1.0f;
    ASSERT_TRUE(h.LoadText(Scene(Gunman("A", 0))));
    h.Step();
    Man("A")->SetActive(true);
    h.StepSeconds(0.5f);
    Man("A")->SetActive(false);
    h.StepSeconds(1.0f);
    // The flag is the telling check here. With the only gunman inactive no bullet could appear
    // even if the shot had become due.
    EXPECT_FALSE(PlayerTendency::canEnemyShoot);
    EXPECT_EQ(Bullets(), 0u);
}

TEST_F(Gunmen, AShotGunmanNeverStandsDownAndTakesLaterShots) {
    EnemyTendency::Time_EnemyStartShoot = 0.5f;
    ASSERT_TRUE(h.LoadText(Scene(Gunman("A", 0))));
    h.Step();
    Man("A")->SetActive(true);
    // The tag marks him as shot before his wait of 0.5 s ends. A stand-down would come 2 s after
    // the bullet, at about 2.5 s, so the look at 3 s would catch it.
    Man("A")->SetTag("Enemydeadbody");
    h.StepSeconds(3.0f);
    EXPECT_EQ(Bullets(), 1u);
    EXPECT_TRUE(Behaviour("A").enabled());
    EXPECT_TRUE(Alerted("A"));

    // Setting the flag by hand stands in for a second man's finished wait. An enabled gunman takes
    // it in the next frame and clears it.
    PlayerTendency::canEnemyShoot = true; // another gunman's wait, say
    h.Step();
    EXPECT_EQ(Bullets(), 2u);
    EXPECT_FALSE(PlayerTendency::canEnemyShoot);
}

TEST_F(Gunmen, ADueShotWaitsForAGunmanToRun) {
    ASSERT_TRUE(h.LoadText(Scene(Gunman("A", 0))));
    PlayerTendency::canEnemyShoot = true;
    h.Step(3);
    EXPECT_TRUE(PlayerTendency::canEnemyShoot) << "no gunman enabled: the flag stays set";
    // A delay of 50 s rules out his own wait as the cause, so the bullet one frame later can only
    // come from the flag set beforehand.
    EnemyTendency::Time_EnemyStartShoot = 50.0f;
    Man("A")->SetActive(true);
    h.Step();
    EXPECT_EQ(Bullets(), 1u);
}

TEST_F(Gunmen, TheyTurnOnlyAboutTheVerticalTowardTheAimPoint) {
    EnemyTendency::Time_EnemyStartShoot = 100.0f;
    // A zero offset keeps the activation from moving the aim point away from where the test puts
    // it, and the delay of 100 s keeps shots out of the whole run.
    EnemyTendency::bulletRoundFifMin = EnemyTendency::bulletRoundFifMax = 0.0f;
    ASSERT_TRUE(h.LoadText(Scene(Gunman("A", 0, 0.0f))));
    h.world()
        .FindRoot("bulletRoundFig")
        ->transform()
        .SetPosition({20.0f, 7.0f, 10.0f}); // to his right, above
    h.Step();
    Man("A")->SetActive(true);
    h.Step();
    // One frame turns 2 x (1/60) of the way: 3 degrees of the 90.
    const glm::vec3 first = Man("A")->transform().forward();
    EXPECT_NEAR(first.y, 0.0f, 1e-5f);
    EXPECT_NEAR(glm::degrees(std::atan2(first.x, first.z)), 3.0f, 0.05f);
    // Each frame closes 1/30 of the remaining angle, so he nears the target without a sudden stop.
    // After 300 frames about 90 x (29/30)^300, or 0.003 degrees, is left, well inside the
    // tolerance.
    h.StepSeconds(5.0f);
    const glm::vec3 settled = Man("A")->transform().forward();
    EXPECT_NEAR(settled.x, 1.0f, 1e-3f);
    EXPECT_NEAR(settled.y, 0.0f, 1e-5f);
    // He and the aim point both stand at z = 10, so a zero here shows that lookPos holds the
    // offset between them and not a world position.
    EXPECT_NEAR(Behaviour("A").lookPos.z, 0.0f, 1e-4f);
}

TEST_F(Gunmen, TheBulletLooksAtTheAimPointAndFliesAlongTheMuzzle) {
    EnemyTendency::Time_EnemyStartShoot = 0.2f;
    EnemyTendency::bulletRoundFifMin = EnemyTendency::bulletRoundFifMax = 0.0f;
    ASSERT_TRUE(h.LoadText(Scene(Gunman("A", 0))));
    h.world()
        .FindRoot("bulletRoundFig")
        ->transform()
        .SetPosition({0.0f, 6.0f, 0.0f}); // above the player
    h.Step();
    Man("A")->SetActive(true);
    // Stopping in the first frame that has a bullet catches it before it has flown, so its
    // position can be compared with the muzzle. The limit of 60 frames ends the loop if no shot
    // comes.
    for (int frame = 0; frame < 60 && Bullets() == 0; ++frame)
        h.Step();
    engine::GameObject* bullet = h.world().FindWithTag("Enemybullet");
    ASSERT_NE(bullet, nullptr);
    const glm::vec3 muzzle = Man("A")->FindChild("Muzzle")->transform().position();
    EXPECT_NEAR(glm::distance(bullet->transform().position(), muzzle), 0.0f, 1e-4f);
    // The look is measured from the gunman's own position at his feet, not from the muzzle. The
    // raised aim point makes it differ clearly from the direction of flight.
    const glm::vec3 look =
        glm::normalize(glm::vec3(0.0f, 6.0f, 0.0f) - Man("A")->transform().position());
    EXPECT_NEAR(glm::distance(bullet->transform().forward(), look), 0.0f, 1e-4f);
    ASSERT_NE(bullet->GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_TRUE(bullet->GetComponent<engine::AudioSource>()->isPlaying());

    h.Step(3);
    // 1500 N for one 0.02 s step on a 0.5 kg bullet: 60 m/s along the muzzle (-z), not the look.
    const glm::vec3 v = bullet->GetComponent<engine::Rigidbody>()->velocity();
    // Gravity over a single 0.02 s step would already add about 0.2 m/s downward, so the zero in y
    // also shows that the bullet does not fall.
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    EXPECT_NEAR(v.z, -60.0f, 0.01f);
}

// The player's weapon holder with the referee and its trigger volume, and the play overlay the
// referee expects.
const std::string kPlayerSide = R"(,
  {"name": "Holder", "transform": {"position": [0, 1.6, 0]}, "children": [{"name": "GunAndHands",
     "components": [{"type": "AudioSource", "play_on_awake": false},
                    {"type": "CapsuleCollider", "trigger": true, "radius": 0.4, "height": 1.8},
                    {"type": "GameOver", "playerDead": "sounds/level_lost.wav"}]}]},
  )" + testsupport::PlayOverlay().dump() +
                                R"(,
  {"name": "CanvasGameOver", "children": [{"name": "ResultPanel", "active": false}]},
  {"name": "Bakcground_musics", "components": [{"type": "AudioSource"}]})";

TEST_F(Gunmen, ABulletReachingThePlayerLosesTheLevel) {
    game::GameLoader::CurrentLevel = game::GameLoader::MaxLevel = 1;
    EnemyTendency::Time_EnemyStartShoot = 0.5f;
    EnemyTendency::bulletRoundFifMin = EnemyTendency::bulletRoundFifMax = 0.0f;
    // This gunman is active from the start, so his wait runs from the loading of the scene and no
    // SetActive is needed.
    ASSERT_TRUE(h.LoadText(Scene(Gunman("A", 0, 180.0f, true), kPlayerSide)));
    h.StepSeconds(0.45f);
    EXPECT_FALSE(game::GameOver::isGameOver);

    // The muzzle is at z = 9.5 and the player's trigger reaches out 0.4, which leaves 9.1 m, or
    // about 0.15 s of flight. The hit falls near 0.65 s, before this check at 0.85 s.
    h.StepSeconds(0.4f); // fired at 0.5 s; 9.1 m at 60 m/s
    EXPECT_TRUE(game::GameOver::isGameOver);
    EXPECT_EQ(game::GameOver::strReason4GameOver, "Player Shot");
    EXPECT_FALSE(h.Find("CanvasInput/Canvas/Panel")) << "the play overlay is hidden";
    h.StepSeconds(1.1f);
    EXPECT_TRUE(h.Find("CanvasGameOver/ResultPanel"));
}

// A gunman's muzzle glint: dark until the last second before his shot is due, lit through it,
// dark again just after, and never lit while he stands down.
class Glint : public Gunmen {
protected:
    // Set the delay before calling this, because the activation at its end reads it. The glint
    // component sits on the muzzle and switches a child that starts inactive.
    void Load() {
        ASSERT_TRUE(h.LoadText(
            Scene(Gunman("A", 0, 180.0f, false,
                         R"(, "components": [{"type": "MuzzleGlint", "glint": "@./Glint"}],
                                                 "children": [{"name": "Glint", "active": false}])"))));
        h.Step();
        Man("A")->SetActive(true);
    }
    bool Lit() { return Man("A")->FindChild("Muzzle/Glint")->activeSelf(); }
};

TEST_F(Glint, ShowsForTheLastSecondBeforeTheShot) {
    EnemyTendency::Time_EnemyStartShoot = 3.0f;
    Load();
    h.StepSeconds(1.8f);
    EXPECT_FALSE(Lit());
    h.StepSeconds(0.4f); // 2.2 s: within the last second
    EXPECT_TRUE(Lit());
    h.StepSeconds(0.7f); // 2.9 s
    EXPECT_TRUE(Lit());
    h.StepSeconds(0.4f); // 3.3 s: the shot has gone
    EXPECT_FALSE(Lit());
    EXPECT_EQ(Bullets(), 1u);
}

TEST_F(Glint, StaysDarkWhileTheGunmanIsOff) {
    EnemyTendency::Time_EnemyStartShoot = 2.0f;
    Load();
    // Only the behaviour is switched off; the man and his muzzle stay active. At 1.5 s of a 2 s
    // delay the glint would otherwise be lit.
    Behaviour("A").SetEnabled(false);
    h.StepSeconds(1.5f);
    EXPECT_FALSE(Lit());
}

} // namespace
