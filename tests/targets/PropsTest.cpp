// Bottles and the score, the explosion push, the timed removals and the fan.
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameClasses.h"
#include "support/Harness.h"
#include "targets/GlassBurst.h"
#include "targets/ScoreCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::ScoreCollection;

namespace {

class Props : public ::testing::Test {
protected:
    void SetUp() override { game::ResetSharedState(); }
    void TearDown() override {
        game::ResetSharedState();
        // The time scale is global, so a test that paused the game would leave later tests frozen
        // without this.
        engine::Time::SetTimeScale(1.0f);
    }

    void Load(const std::string& objects) {
        // The text goes inside the object list, so its first entry has no leading comma and each
        // piece added after it brings its own.
        ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [)" + objects + "]}"));
    }

    testsupport::Harness h;
};

// The glass sound, and two bottles made from the bottle template.
constexpr const char* kBottles = R"(
  {"name": "Sound", "components": [
    {"type": "AudioSource", "clip": "sounds/glass_break.wav", "play_on_awake": false}]},
  {"template": "prefabs/bottle.json", "name": "Bottle 1",
   "transform": {"position": [0, 1, 12], "rotation": [0, 30, 0]}},
  {"template": "prefabs/bottle.json", "name": "Bottle 2", "transform": {"position": [3, 1, 12]}})";

// Something with a rigid body and a trigger ball, resting inside the first bottle.
std::string Striker(const char* tag, const glm::vec3& at = {0, 1, 12}) {
    // Without gravity the striker stays where it is put, and its small trigger ball overlaps the
    // bottle from the first physics step. The leading comma lets the text follow kBottles.
    return std::string(R"(, {"name": "Striker", "tag": ")") + tag +
           R"(", "transform": {"position": [)" + std::to_string(at.x) + ", " +
           std::to_string(at.y) + ", " + std::to_string(at.z) +
           R"(]}, "components": [{"type": "Rigidbody", "use_gravity": false},
           {"type": "SphereCollider", "trigger": true, "radius": 0.05}]})";
}

struct StrikeCase {
    const char* tag;
    bool breaks;
};

// Test listings show the case, not its bytes.
void PrintTo(const StrikeCase& c, std::ostream* os) {
    *os << (c.tag ? c.tag : "no tag");
}

class BottleStrike : public Props, public ::testing::WithParamInterface<StrikeCase> {};

// Tags are compared with their case: "Bullet" breaks the bottle while "bullet" does not. Two
// frames pass before the checks, so a score of exactly 1 also shows that one bottle counts once.
TEST_P(BottleStrike, OnlyThePlayersBulletBreaksABottle) {
    const StrikeCase& c = GetParam();
    Load(kBottles + Striker(c.tag));
    // The reference can be asked whether its object still lives, where a plain pointer would
    // dangle once the bottle breaks. The rotation is copied now for the same reason.
    const engine::Ref<engine::GameObject> bottle = h.Find("Bottle 1");
    const glm::quat turned = bottle->transform().rotation();
    h.Step(2);
    EXPECT_EQ(ScoreCollection::score, c.breaks ? 1 : 0);
    EXPECT_EQ(bottle.Alive(), !c.breaks);
    EXPECT_TRUE(h.Find("Bottle 2"));
    EXPECT_EQ(h.Find("Sound")->GetComponent<engine::AudioSource>()->isPlaying(), c.breaks);
    engine::GameObject* glass = h.Find("GlassBreak");
    // This has to be an assertion that stops the test, because the lines below dereference the
    // glass.
    ASSERT_EQ(glass != nullptr, c.breaks);
    if (!c.breaks) return;
    EXPECT_NEAR(glm::distance(glass->transform().position(), glm::vec3(0, 1, 12)), 0.0f, 1e-4f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(glass->transform().rotation(), turned)), 1.0f, 1e-5f);
    h.StepSeconds(2.0f); // the effect removes itself
    EXPECT_EQ(h.Find("GlassBreak"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Tags, BottleStrike,
                         ::testing::Values(StrikeCase{"Bullet", true}, StrikeCase{"bullet", false},
                                           StrikeCase{"Enemybullet", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

// The burst is of the bottle: its size and its glass; a capped bottle splashes, an open one does
// not; its pieces fly, and they go with the effect. It draws nothing from the game's random
// numbers, so a break never changes what a level draws next.
TEST_F(Props, TheBurstIsOfTheBottleAndLeavesTheGamesRandomNumbersAlone) {
    for (const bool capped : {false, true}) {
        SCOPED_TRACE(capped ? "capped" : "open");
        game::ResetSharedState();
        engine::Random::Seed(77);
        // This is the first number after the seed, and seeding again rewinds to it. If the break
        // drew even one number, the draw after the burst would be the second in the sequence and
        // the comparison would fail.
        const float expected = engine::Random::Range(0.0f, 1.0f);
        engine::Random::Seed(77);
        Load(std::string(kBottles) + Striker("Bullet"));
        engine::GameObject* bottle = h.Find("Bottle 1");
        // The scale, the cap and the tint are all handled before the first frame, because the
        // striker breaks the bottle within the next two and the burst takes its values from it.
        bottle->transform().SetLocalScale(glm::vec3(0.8f));
        // A child named "Cap" is all that separates the two cases; with it the burst's contents
        // get an alpha above zero.
        if (capped) h.world().CreateObject("Cap", bottle);
        const glm::vec4 tint = bottle->GetComponent<engine::MeshRenderer>()->material.data()->color;
        h.Step(2);
        engine::GameObject* effect = h.Find("GlassBreak");
        ASSERT_NE(effect, nullptr);
        const auto* burst = effect->GetComponent<game::GlassBurst>();
        ASSERT_NE(burst, nullptr);
        EXPECT_NEAR(burst->size, 0.8f, 1e-5f);
        EXPECT_EQ(burst->contents.a > 0.0f, capped);
        std::vector<engine::Ref<engine::GameObject>> shards;
        for (engine::MeshRenderer* r : engine::MeshRenderer::All())
            if (r->gameObject().name() == "Shard") {
                // References are kept instead of pointers so that the last loop can ask whether
                // the pieces are gone after the effect has removed itself.
                shards.push_back(&r->gameObject());
                EXPECT_EQ(glm::vec3(r->material.data()->color), glm::vec3(tint));
                EXPECT_GT(r->material.data()->specular, 0.9f) << "glass that glints";
            }
        ASSERT_EQ(shards.size(), static_cast<size_t>(burst->shards));
        const glm::vec3 from = shards[0]->transform().position();
        h.StepSeconds(0.3f);
        EXPECT_GT(glm::distance(shards[0]->transform().position(), from), 0.1f) << "they fly";
        EXPECT_EQ(engine::Random::Range(0.0f, 1.0f), expected);
        h.StepSeconds(2.0f);
        EXPECT_EQ(h.Find("GlassBreak"), nullptr);
        for (const auto& shard : shards)
            EXPECT_FALSE(shard.Alive()) << "the pieces go with the effect";
    }
}

TEST_F(Props, TwoBottlesBrokenInOneFrameAddTwo) {
    // The second shot comes from the real bullet template and is placed on the second bottle, so
    // both hits happen together and neither may hide the other in the score.
    Load(std::string(kBottles) + Striker("Bullet") + R"(, {"template": "prefabs/player_bullet.json",
         "name": "Second", "transform": {"position": [3, 1, 12]}})");
    h.Step(2);
    EXPECT_EQ(ScoreCollection::score, 2);
    EXPECT_EQ(h.Find("Bottle 1"), nullptr);
    EXPECT_EQ(h.Find("Bottle 2"), nullptr);
    // Lower-case "bullet" is the bottles' tag and "Bullet" is the shot's, so this zero says that
    // no bottle is left.
    EXPECT_EQ(h.world().FindGameObjectsWithTag("bullet").size(), 0u);
}

TEST_F(Props, FlyingPlayerBulletBreaksTheBottleAhead) {
    Load(std::string(kBottles) + R"(, {"name": "CanvasInput", "children": [{"name": "Canvas",
         "children": [{"name": "Panel"}]}]})");
    h.Step();
    engine::GameObject* shot = engine::Instantiate(
        engine::Template::Load("prefabs/player_bullet.json"), {0, 1, 0}, glm::quat(1, 0, 0, 0));
    shot->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 120});
    // The bottle is 12 m away and the shot flies at 120 m/s, so it arrives after about 0.1 s; the
    // rest is margin. The other bottle stands 3 m to the side and must survive.
    h.StepSeconds(0.2f);
    EXPECT_EQ(ScoreCollection::score, 1);
    EXPECT_EQ(h.Find("Bottle 1"), nullptr);
    EXPECT_TRUE(h.Find("Bottle 2"));
}

TEST_F(Props, ScoreDisplayStartsAtZeroAndShowsTheCount) {
    // The leftover score is set before the first frame so that the zero below has to come from the
    // display as it starts up.
    ScoreCollection::score = 5; // left from the previous level
    Load(R"({"name": "Score", "components": [{"type": "Text"}, {"type": "ScoreCollectin"}]})");
    h.Step();
    EXPECT_EQ(ScoreCollection::score, 0);
    EXPECT_EQ(h.Label("Score"), "  0");
    ScoreCollection::score = 3;
    h.Step();
    EXPECT_EQ(h.Label("Score"), "  3");
}

// Ground has a collider but no rigid body, so the blast must pass over it. Far is 14.5 m away at
// its nearest face, outside the radius of 10.
TEST_F(Props, ExplosionPushesEveryBodyInReachOncePerCollider) {
    Load(R"(
  {"name": "Centre"},
  {"name": "Blast", "components": [{"type": "RBExplosion", "radius": 10, "power": 100, "posTrans": "@Centre"}]},
  {"name": "Near", "transform": {"position": [3, 0, 0]}, "components": [
    {"type": "Rigidbody", "use_gravity": false}, {"type": "BoxCollider"}]},
  {"name": "Double", "transform": {"position": [0, 0, -3]}, "components": [
    {"type": "Rigidbody", "use_gravity": false}, {"type": "BoxCollider"}, {"type": "SphereCollider"}]},
  {"name": "Far", "transform": {"position": [0, 15, 0]}, "components": [
    {"type": "Rigidbody", "use_gravity": false}, {"type": "BoxCollider"}]},
  {"name": "Ground", "transform": {"position": [0, -2, 0]}, "components": [
    {"type": "BoxCollider", "size": [4, 1, 4]}]})");
    h.Step(3);
    auto velocity = [&](const char* name) {
        return h.Find(name)->GetComponent<engine::Rigidbody>()->velocity();
    };
    // 100 N at the centre falling off to nothing at 10 m, for one 0.02 s step on 1 kg: the
    // nearest points lie 2.5 m away, so 75 N.
    const float once = 75.0f * engine::Time::fixedDeltaTime();
    EXPECT_NEAR(velocity("Near").x, once, 1e-3f);
    EXPECT_NEAR(velocity("Double").z, -2 * once, 1e-3f);
    EXPECT_EQ(velocity("Far"), glm::vec3(0));
}

// All times count from the loading of the scene and only their differences are stepped, so they
// must not decrease from deactivateAt to aliveAt to checkAt.
struct RemovalCase {
    const char* label;
    const char* component;
    float deactivateAt; // seconds, or < 0 to leave it active
    float aliveAt;
    float checkAt;
    bool gone;
};

// Test listings show the case, not its bytes.
void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.label;
}

class TimedRemoval : public Props, public ::testing::WithParamInterface<RemovalCase> {};

// Checking just before and just after the due time pins the removal to a window of 0.2 s in the
// cases that remove. The deactivated case is checked at 3 s, well past the usual 2 s, and must
// still be there.
TEST_P(TimedRemoval, RemovesItsObjectOnTime) {
    const RemovalCase& c = GetParam();
    Load(std::string(R"({"name": "Effect", "components": [)") + c.component + "]}");
    const engine::Ref<engine::GameObject> effect = h.Find("Effect");
    float elapsed = 0;
    if (c.deactivateAt >= 0) {
        h.StepSeconds(c.deactivateAt);
        elapsed = c.deactivateAt;
        effect->SetActive(false);
    }
    h.StepSeconds(c.aliveAt - elapsed);
    EXPECT_TRUE(effect.Alive());
    h.StepSeconds(c.checkAt - c.aliveAt);
    EXPECT_EQ(effect.Alive(), !c.gone);
}

INSTANTIATE_TEST_SUITE_P(
    Timers, TimedRemoval,
    ::testing::Values(
        RemovalCase{"destroyTotimeDefault", R"({"type": "destroyTotime"})", -1, 3.9f, 4.1f, true},
        RemovalCase{"destroyTotimeSet", R"({"type": "destroyTotime", "Life_timer": 1})", -1, 0.9f,
                    1.1f, true},
        RemovalCase{"destroyObject", R"({"type": "destroyObject"})", -1, 1.9f, 2.1f, true},
        RemovalCase{"destroyObjectDeactivated", R"({"type": "destroyObject"})", 1.0f, 1.9f, 3.0f,
                    false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Props, DestroyObjectWaitsOutAPause) {
    Load(R"({"name": "Effect", "components": [{"type": "destroyObject"}]})");
    const engine::Ref<engine::GameObject> effect = h.Find("Effect");
    h.StepSeconds(1.0f);
    engine::Time::SetTimeScale(0.0f);
    // Frames keep running here, but with a time scale of zero they add no game time. The timer has
    // 1.0 s before the pause and 1.1 s after it, which together pass its 2 s.
    h.StepSeconds(5.0f);
    EXPECT_TRUE(effect.Alive());
    engine::Time::SetTimeScale(1.0f);
    h.StepSeconds(1.1f);
    EXPECT_FALSE(effect.Alive());
}

// The expected angle is the number of frames times 2 degrees, whatever the frame length or the
// time scale: 60 frames give 120, 30 give 60.
struct FanCase {
    const char* label;
    float frameSeconds;
    float timeScale;
    int frames;
    float degrees;
};

// Test listings show the case, not its bytes.
void PrintTo(const FanCase& c, std::ostream* os) {
    *os << c.label;
}

class FanTurn : public Props, public ::testing::WithParamInterface<FanCase> {};

TEST_P(FanTurn, TurnsAFixedAngleEveryFrame) {
    const FanCase& c = GetParam();
    h.frameSeconds = c.frameSeconds;
    Load(R"({"name": "Blades", "components": [{"type": "fan", "rotated": 2}]})");
    engine::Time::SetTimeScale(c.timeScale);
    h.Step(c.frames);
    const glm::quat expected = engine::Transform::FromEuler({0, c.degrees, 0});
    // The tolerance allows about half a degree of error, so one frame's turn of 2 degrees too many
    // or too few would fail.
    EXPECT_NEAR(std::abs(glm::dot(h.Find("Blades")->transform().rotation(), expected)), 1.0f,
                1e-5f);
}

// One second of frames: 120 degrees at 60 frames a second, 60 at 30; a pause does not stop it.
INSTANTIATE_TEST_SUITE_P(Rates, FanTurn,
                         ::testing::Values(FanCase{"Sixty", 1.0f / 60, 1, 60, 120},
                                           FanCase{"Thirty", 1.0f / 30, 1, 30, 60},
                                           FanCase{"Paused", 1.0f / 60, 0, 10, 20}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
