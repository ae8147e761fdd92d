// The object templates of shots and effects: each spawns cleanly, shows something, and the
// effects remove themselves.
#include "engine/anim/Animation.h"
#include "engine/assets/Template.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameClasses.h"
#include "support/Harness.h"
#include "targets/BulletScripts.h"
#include "targets/DestroyAfterTime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The count covers the object and all its descendants, and it is of renderers, so an object with
// two of them counts twice.
size_t VisiblePieces(const engine::GameObject& o) {
    size_t n = o.GetComponents<engine::MeshRenderer>().size();
    for (const auto& child : o.children())
        n += VisiblePieces(*child);
    return n;
}

struct EffectCase {
    const char* file;
    float life; // seconds until it removes itself
};

// Test listings show the case, not its bytes.
void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.file;
}

class Effects : public ::testing::TestWithParam<EffectCase> {
protected:
    void SetUp() override {
        game::ResetSharedState();
        // The empty scene gives Instantiate a world to put the effect into.
        ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": []})"));
    }
    testsupport::Harness h;
};

TEST_P(Effects, ShowPiecesPlayTheirMotionAndRemoveThemselves) {
    const EffectCase& c = GetParam();
    const engine::Ref<engine::GameObject> effect = engine::Instantiate(
        engine::Template::Load(c.file), glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(effect.Alive()) << h.Logs().back();
    EXPECT_GE(VisiblePieces(*effect), 3u);
    // The life in the template must equal the one in the case, because the waits below are worked
    // out from it.
    EXPECT_EQ(effect->GetComponent<game::DestroyAfterTime>()->Life_timer, c.life);
    h.Step();
    EXPECT_TRUE(effect->GetComponent<engine::Animation>()->isPlaying());
    // With the frame already run, a life of 2 s is checked at about 1.92 s, still there, and then
    // at about 2.12 s, gone.
    h.StepSeconds(c.life - 0.1f);
    EXPECT_TRUE(effect.Alive());
    h.StepSeconds(0.2f);
    EXPECT_FALSE(effect.Alive());
    EXPECT_FALSE(h.Logged("[anim]")) << "a track lost its target";
}

INSTANTIATE_TEST_SUITE_P(Templates, Effects,
                         ::testing::Values(EffectCase{"prefabs/blood_hit.json", 2},
                                           EffectCase{"prefabs/blood_spray.json", 3},
                                           EffectCase{"prefabs/stone_impact.json", 3}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // folder and the extension are cut off: "prefabs/blood_hit.json"
                             // becomes "blood_hit".
                             std::string name = info.param.file + 8; // after "prefabs/"
                             return name.substr(0, name.find('.'));
                         });

// This test shares the fixture but runs once without a parameter, so it must not call GetParam.
TEST_F(Effects, PlayerBulletIsAVisibleTriggerThatRaysPassBy) {
    const engine::Ref<engine::GameObject> shot = engine::Instantiate(
        engine::Template::Load("prefabs/player_bullet.json"), glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(shot.Alive());
    EXPECT_EQ(shot->tag(), "Bullet");
    EXPECT_EQ(shot->layer(), engine::kPlayerBulletsLayer);
    // The mask has one bit per layer; a zero at the shot's layer means that a ray cast with the
    // default layers goes past it.
    EXPECT_EQ(engine::Physics::DefaultRaycastLayers & (1 << shot->layer()), 0);
    ASSERT_NE(shot->GetComponent<engine::Rigidbody>(), nullptr);
    ASSERT_NE(shot->GetComponent<engine::Collider>(), nullptr);
    EXPECT_TRUE(shot->GetComponent<engine::Collider>()->isTrigger());
    const auto* bullet = shot->GetComponent<game::BulletScripts>();
    ASSERT_NE(bullet, nullptr);
    // These checks show that the template's references to other templates resolve, which would
    // otherwise first matter when a shot hits something.
    EXPECT_TRUE(bullet->gun_point_Other_particle.valid());
    EXPECT_TRUE(bullet->enemyDead.valid());
    EXPECT_TRUE(bullet->collideWithStone.valid());
    EXPECT_GE(VisiblePieces(*shot), 1u);
}

} // namespace
