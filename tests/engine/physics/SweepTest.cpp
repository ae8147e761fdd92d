#include "PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"

using engine::GameObject;
using physicstest::Heard;
using Strings = std::vector<std::string>;

namespace {

enum class Shot { TriggerBall, TriggerBox, SolidBall };

struct SweepCase {
    const char* label;
    Shot shot;
    float speed;  // metres per second
    float start;  // z where the bullet starts; the target stands at z = 30
    float offset; // sideways miss distance of the bullet's centre from the target's axis
    bool targetTrigger;
    bool hits;
};

// A 0.3 m bottle at z = 30. Steps are 0.02 s, so the bullets cover 2 to 8 m per step, and the
// starts put the bottle early, midway and late in a step.
const SweepCase kShots[] = {
    {"trigger ball 100 m/s", Shot::TriggerBall, 100, 0.0f, 0, false, true},
    {"trigger ball 250 m/s, bottle mid-step", Shot::TriggerBall, 250, 1.7f, 0, false, true},
    {"trigger ball 400 m/s, bottle early", Shot::TriggerBall, 400, 0.3f, 0, false, true},
    {"trigger ball 400 m/s, bottle late", Shot::TriggerBall, 400, 5.9f, 0, false, true},
    {"trigger box 400 m/s", Shot::TriggerBox, 400, 3.1f, 0, false, true},
    {"grazing the bottle's edge", Shot::TriggerBall, 400, 3.1f, 0.19f, false, true},
    {"passing just wide", Shot::TriggerBall, 400, 3.1f, 0.21f, false, false},
    {"solid ball through a small trigger", Shot::SolidBall, 400, 3.1f, 0, true, true},
    {"solid ball past a small trigger", Shot::SolidBall, 400, 3.1f, 0.21f, true, false},
    {"trigger ball through a small trigger", Shot::TriggerBall, 300, 3.1f, 0, true, true},
};

class Sweep : public physicstest::PhysicsTest {
protected:
    GameObject* Fire(Shot shot, const glm::vec3& from, const glm::vec3& velocity) {
        GameObject* bullet = Make("Bullet", from);
        Probe(bullet);
        if (shot == Shot::TriggerBox)
            Box(bullet, glm::vec3(0.1f), true);
        else
            Ball(bullet, 0.05f, shot == Shot::TriggerBall);
        Body(bullet)->SetVelocity(velocity);
        return bullet;
    }
};

} // namespace

TEST_F(Sweep, FastBulletsNeverSkipASmallTarget) {
    for (const SweepCase& c : kShots) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": []})"));
        Heard().clear();
        GameObject* bottle = Make("Bottle", {0, 1, 30});
        Box(bottle, glm::vec3(0.3f), c.targetTrigger);
        Probe(bottle);
        Fire(c.shot, {c.offset, 1, c.start}, {0, 0, c.speed});
        h.Step(20);
        EXPECT_EQ(Heard(), c.hits ? (Strings{"Bullet<-Bottle", "Bottle<-Bullet"}) : Strings{});
    }
}

TEST_F(Sweep, PushedLikeTheGamesBullet) {
    // The game pushes its 0.2 kg bullet with 3000 N for one step: 300 m/s, 6 m per step.
    GameObject* bottle = Make("Bottle", {0, 1, 40});
    Box(bottle, glm::vec3(0.3f));
    Probe(bottle);
    GameObject* bullet = Make("Bullet", {0, 1, 0});
    Ball(bullet, 0.05f, true);
    engine::Rigidbody* rb = Body(bullet, true);
    rb->SetMass(0.2f);
    rb->AddForce({0, 0, 3000});
    h.Step();
    EXPECT_NEAR(rb->velocity().z, 300.0f, 0.01f);
    EXPECT_NEAR(bullet->transform().position().z, 6.0f, 0.01f);
    h.Step(10);
    EXPECT_EQ(Heard(), (Strings{"Bottle<-Bullet"}));
}

TEST_F(Sweep, EventsAlongThePathComeNearestFirst) {
    for (const char* name : {"Far", "Near", "Middle"}) {
        const float z = name[0] == 'N' ? 2.0f : name[0] == 'M' ? 4.0f : 6.0f;
        GameObject* target = Make(name, {0, 0, z});
        Box(target, glm::vec3(0.3f));
        Probe(target);
    }
    Fire(Shot::TriggerBall, {0, 0, 0}, {0, 0, 400}); // all three within its first step
    h.Step();
    EXPECT_EQ(Heard(), (Strings{"Bullet<-Near", "Near<-Bullet", "Bullet<-Middle", "Middle<-Bullet",
                                "Bullet<-Far", "Far<-Bullet"}));
}

TEST_F(Sweep, PassesThePartsOfABodyInOrder) {
    GameObject* cart = Make("Cart", {0, 0, 11});
    Body(cart, false, true);
    Probe(cart);
    for (const char* name : {"Back", "Front"}) {
        GameObject* part = Make(name, {0, 0, name[0] == 'F' ? 10.0f : 12.0f}, cart);
        Box(part, glm::vec3(0.5f));
        Probe(part);
    }
    Fire(Shot::TriggerBall, {0, 0, 6}, {0, 0, 400});
    h.Step();
    EXPECT_EQ(Heard(), (Strings{"Bullet<-Front", "Front<-Bullet", "Cart<-Bullet", "Bullet<-Back",
                                "Back<-Bullet", "Cart<-Bullet"}));
}

TEST_F(Sweep, EnemyBulletReachesThePlayersCapsule) {
    // The player's trigger volume is a static capsule on a child object, as in the level scene.
    GameObject* player = Make("Player", {0, 1.6f, 0});
    GameObject* holder = Make("GunAndHands", {0, 1.6f, 0}, player);
    auto* capsule = holder->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    capsule->SetTrigger(true);
    Probe(holder);
    GameObject* enemyBullet = Make("EnemyBullet", {0.1f, 1.8f, 63}); // never stops inside it
    Ball(enemyBullet, 0.05f);
    engine::Rigidbody* rb = Body(enemyBullet, true);
    rb->SetMass(0.1f);
    rb->AddForce({0, 0, -1500}); // 300 m/s toward the player
    h.Step(15);
    EXPECT_EQ(Heard(), (Strings{"GunAndHands<-EnemyBullet"}));
}

TEST_F(Sweep, ContinuousSolidBulletStopsAtAWall) {
    GameObject* wall = Make("Wall", {0, 0, 20});
    Box(wall, {4, 4, 0.2f});
    GameObject* beyond = Make("Beyond", {0, 0, 24});
    Box(beyond, glm::vec3(2), true);
    Probe(beyond);
    GameObject* slug = Make("Slug", {0, 0, 0});
    Ball(slug, 0.05f);
    engine::Rigidbody* rb = Body(slug);
    rb->SetContinuous(true);
    rb->SetVelocity({0, 0, 400});
    h.Step(10);
    EXPECT_LT(slug->transform().position().z, 20.0f);
    EXPECT_TRUE(Heard().empty());
}
