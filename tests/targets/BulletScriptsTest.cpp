// The player's bullet in flight: what one contact does for each tag, the 0.05 s "isDead" pulse,
// the head that stops animating 2 s after a hit, the stone impact, and how long a bullet lives.
#include "targets/BulletScripts.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameClasses.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A person's part (or anything else) standing across the bullet's path, 0.2 m deep.
std::string Standing(const std::string& name, const std::string& tag, float z) {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(",
      "transform": {"position": [0, 0, )" +
           std::to_string(z) + R"(]},
      "components": [
        {"type": "BoxCollider", "size": [1, 2, 0.2]},
        {"type": "AudioSource", "play_on_awake": false},
        {"type": "Animator", "controller": {"parameters": {"isDead": false}, "states": [{"name": "Alive"}]}},
        {"type": "Animation", "clips": [{"name": "Look", "length": 1, "loop": true, "tracks": [
          {"property": "rotation", "keys": [[0, [0, 0, 0]], [0.5, [0, 20, 0]], [1, [0, 0, 0]]]}]}]}]})";
}

std::string Scene(const std::string& extra) {
    return R"({"scene": "Test", "objects": [
  {"name": "CanvasInput", "children": [{"name": "Canvas", "children": [{"name": "Panel"}]}]})" +
           (extra.empty() ? "" : ",\n  " + extra) + "\n]}";
}

class BulletFlight : public ::testing::Test {
protected:
    void SetUp() override { game::ResetSharedState(); }
    void TearDown() override { game::ResetSharedState(); }

    void Load(const std::string& extra) {
        ASSERT_TRUE(h.LoadText(Scene(extra)));
        h.Step();
    }

    // A player bullet at `at`, flying along +z at `speed`.
    engine::Ref<engine::GameObject> Fire(const glm::vec3& at, float speed) {
        engine::GameObject* shot = engine::Instantiate(
            engine::Template::Load("prefabs/player_bullet.json"), at, glm::quat(1, 0, 0, 0));
        EXPECT_NE(shot, nullptr);
        shot->AddComponent<engine::AudioSource>()->playOnAwake = false;
        shot->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, speed});
        return shot;
    }

    engine::GameObject* Object(const char* name) { return h.Find(name); }
    bool IsDead(const char* name) {
        return Object(name)->GetComponent<engine::Animator>()->GetBool("isDead");
    }

    testsupport::Harness h;
};

struct ContactCase {
    const char* tag;
    const char* tagAfter;
    bool deathPulse; // "isDead" raised on the struck state machine
    bool deathSound; // the struck object's source plays the death sound
    bool bulletStays;
};

// Test listings show the case, not its bytes.
void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << (c.tag ? c.tag : "no tag");
}

class OneContact : public BulletFlight, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(OneContact, DoesWhatTheStruckTagCallsFor) {
    const ContactCase& c = GetParam();
    Load(Standing("Thing", c.tag, 3));
    const auto bullet = Fire({0, 0, 0}, 60);
    h.Step(6); // 0.1 s: the bullet reaches the thing at about 0.05 s
    engine::GameObject* thing = Object("Thing");
    EXPECT_EQ(thing->tag(), c.tagAfter);
    EXPECT_EQ(thing->GetComponent<engine::AudioSource>()->isPlaying(), c.deathSound);
    EXPECT_EQ(bullet.Alive(), c.bulletStays);
    EXPECT_EQ(thing->GetComponent<engine::Animation>()->enabled(), true);
    if (c.deathPulse) {
        // The pulse is short: it is over by now, yet it was raised in the contact's frame.
        EXPECT_FALSE(IsDead("Thing"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tags, OneContact,
    ::testing::Values(ContactCase{"Enemybody", "Enemydeadbody", true, true, true},
                      ContactCase{"Enemyhead", "Enemydeadbody", false, true, true},
                      ContactCase{"StoneMate", "StoneMate", false, false, false},
                      ContactCase{"Bullet", "Bullet", false, false, true},
                      ContactCase{"Enemydeadbody", "Enemydeadbody", false, false, true},
                      ContactCase{"enemybody", "enemybody", false, false, true}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST_F(BulletFlight, BodyHitRaisesIsDeadForFiveHundredthsOfASecond) {
    Load(Standing("Man", "Enemybody", 0.5f));
    const auto bullet = Fire({0, 0, 0.37f}, 0.5f); // starts touching the body's near face
    h.Step();                                      // the contact, in the first physics step
    EXPECT_EQ(Object("Man")->tag(), "Enemydeadbody");
    EXPECT_TRUE(IsDead("Man"));
    h.StepSeconds(0.03f);
    EXPECT_TRUE(IsDead("Man"));
    h.StepSeconds(0.04f);
    EXPECT_FALSE(IsDead("Man"));
    EXPECT_TRUE(bullet.Alive()); // a body does not stop the bullet
}

TEST_F(BulletFlight, TwoBodiesInQuickSuccessionLeaveTheFirstOneDead) {
    Load(Standing("First", "Enemybody", 5) + ",\n" + Standing("Second", "Enemybody", 6));
    Fire({0, 0, 0}, 120); // the two contacts come 1/120 s apart
    h.StepSeconds(0.2f);
    EXPECT_EQ(Object("First")->tag(), "Enemydeadbody");
    EXPECT_EQ(Object("Second")->tag(), "Enemydeadbody");
    // Both pulses ended on the body struck last.
    EXPECT_TRUE(IsDead("First"));
    EXPECT_FALSE(IsDead("Second"));
}

TEST_F(BulletFlight, HeadStopsAnimatingTwoSecondsAfterTheHit) {
    Load(Standing("Head", "Enemyhead", 3));
    Fire({0, 0, 0}, 60);
    h.StepSeconds(0.1f);
    const auto* motion = Object("Head")->GetComponent<engine::Animation>();
    h.StepSeconds(1.8f);
    EXPECT_TRUE(motion->enabled());
    h.StepSeconds(0.2f);
    EXPECT_FALSE(motion->enabled());
}

TEST_F(BulletFlight, HeadKeepsAnimatingWhenTheBulletMeetsStoneFirst) {
    Load(Standing("Head", "Enemyhead", 3) + ",\n" + Standing("Wall", "StoneMate", 9));
    const auto bullet = Fire({0, 0, 0}, 60);
    h.StepSeconds(0.3f);
    EXPECT_FALSE(bullet.Alive());
    h.StepSeconds(2.5f);
    EXPECT_EQ(Object("Head")->tag(), "Enemydeadbody");
    EXPECT_TRUE(Object("Head")->GetComponent<engine::Animation>()->enabled());
}

TEST_F(BulletFlight, StoneImpactAppearsFourAndAHalfMetresTowardNegativeZ) {
    Load(R"({"name": "Rock", "tag": "StoneMate", "transform": {"position": [0, 1, 10.12]},
             "components": [{"type": "BoxCollider", "size": [2, 2, 0.2]}]})");
    const auto bullet = Fire({0, 1, 10}, 0); // at rest, just touching the stone's face
    h.Step();
    EXPECT_FALSE(bullet.Alive());
    engine::GameObject* impact = Object("StoneImpact");
    ASSERT_NE(impact, nullptr);
    EXPECT_NEAR(glm::distance(impact->transform().position(), glm::vec3(0, 1, 5.5f)), 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(impact->transform().rotation().w), 1.0f, 1e-6f);
}

// The bullet goes at the impact, but its sound plays on to its end from the impact point.
TEST_F(BulletFlight, TheStoneImpactSoundOutlivesTheBullet) {
    Load(R"({"name": "Rock", "tag": "StoneMate", "transform": {"position": [0, 1, 10.12]},
             "components": [{"type": "BoxCollider", "size": [2, 2, 0.2]}]})");
    const auto bullet = Fire({0, 1, 10}, 0);
    const float length = bullet->GetComponent<game::BulletScripts>()->collideWithStone.length();
    ASSERT_GT(length, 0.1f);
    h.Step();
    EXPECT_FALSE(bullet.Alive());
    engine::GameObject* sound = Object("StoneImpactSound");
    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(glm::distance(sound->transform().position(), glm::vec3(0, 1, 10)), 0.0f, 0.05f);
    const engine::Ref<engine::GameObject> ring(sound);
    h.StepSeconds(length - 0.05f);
    ASSERT_TRUE(ring.Alive());
    EXPECT_TRUE(ring->GetComponent<engine::AudioSource>()->isPlaying());
    h.StepSeconds(0.25f);
    EXPECT_FALSE(ring.Alive());
}

struct LifeCase {
    const char* label;
    float hideOverlayAt; // seconds, or < 0 to leave the play overlay up
    float aliveAt;
    float goneAt; // for the overlay: the first frame after it was hidden
};

// Test listings show the case, not its bytes.
void PrintTo(const LifeCase& c, std::ostream* os) {
    *os << c.label;
}

class BulletLife : public BulletFlight, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(BulletLife, EndsAtTheEarliestOfItsTimeAndTheEndOfPlay) {
    const LifeCase& c = GetParam();
    Load("");
    const auto bullet = Fire({0, 50, 0}, 0); // far from everything
    float elapsed = 0;
    auto runTo = [&](float t) {
        if (c.hideOverlayAt >= 0 && elapsed < c.hideOverlayAt && t >= c.hideOverlayAt) {
            h.StepSeconds(c.hideOverlayAt - elapsed);
            elapsed = c.hideOverlayAt;
            h.world().Find("CanvasInput/Canvas/Panel")->SetActive(false);
        }
        h.StepSeconds(t - elapsed);
        elapsed = t;
    };
    runTo(c.aliveAt);
    EXPECT_TRUE(bullet.Alive());
    runTo(c.goneAt);
    EXPECT_FALSE(bullet.Alive());
}

INSTANTIATE_TEST_SUITE_P(Lives, BulletLife,
                         ::testing::Values(LifeCase{"TenSeconds", -1, 9.9f, 10.1f},
                                           LifeCase{"OverlayHidden", 2.0f, 2.0f, 2.016f}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
