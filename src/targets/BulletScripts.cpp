#include "targets/BulletScripts.h"
#include "shared/Missing.h"
#include "shared/Tags.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace game {
namespace {

// "CanvasInput", looked up once a frame for all the bullets in flight: a walk of the whole
// scene per bullet per frame would cost more than the rest of the bullet's frame. Within the
// frame the found object is kept while it is still there, active and so named.
engine::GameObject* CanvasInput() {
    struct Found {
        const engine::World* world = nullptr;
        int64_t frame = -1;
        engine::Ref<engine::GameObject> object;
    };
    static Found found;
    engine::World* world = engine::World::Current();
    const int64_t frame = engine::Time::frameCount();
    if (found.world == world && found.frame == frame) {
        engine::GameObject* o = found.object.Get();
        if (!o) return world->Find("CanvasInput");
        if (o->activeInHierarchy() && o->name() == "CanvasInput") return o;
    }
    engine::GameObject* o = world->Find("CanvasInput");
    found = {world, frame, engine::Ref<engine::GameObject>(o)};
    return o;
}

// The play overlay: "CanvasInput", its first child, that child's first child.
engine::GameObject* PlayOverlay() {
    engine::GameObject* input = CanvasInput();
    engine::GameObject* canvas = input ? input->GetChild(0) : nullptr;
    return canvas ? canvas->GetChild(0) : nullptr;
}

} // namespace

void BulletScripts::Start() {
    engine::World::Current()->Destroy(gameObject(), total_Lifetime);
}

void BulletScripts::Update() {
    engine::GameObject* overlay = PlayOverlay();
    if (!overlay) return Missing(logtag::kTargets, "BulletScripts::Update", "overlay");
    if (!overlay->activeInHierarchy()) engine::World::Current()->Destroy(gameObject());
}

void BulletScripts::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& struck = other.gameObject();
    // Each check reads the tag afresh; the first two retag, so one contact triggers one of them.
    if (struck.CompareTag(tags::kPersonBody)) BodyStruck(struck);
    if (struck.CompareTag(tags::kPersonHead)) HeadStruck(struck);
    if (struck.CompareTag(tags::kStone)) StoneStruck();
}

void BulletScripts::PlayDeathSound(engine::GameObject& person) const {
    if (engine::AudioSource* voice = person.GetComponent<engine::AudioSource>())
        voice->PlayOneShot(enemyDead);
}

void BulletScripts::BodyStruck(engine::GameObject& body) {
    body.SetTag(tags::kStruckPerson);
    PlayDeathSound(body);
    anim = body.GetComponent<engine::Animator>();
    engine::Animator* machine = anim.Get();
    if (!machine) return Missing(logtag::kTargets, "BulletScripts::BodyStruck", "machine");
    machine->SetBool("isDead", true);
    StartRoutine(waitToDisableA());
}

void BulletScripts::HeadStruck(engine::GameObject& head) {
    head.SetTag(tags::kStruckPerson);
    PlayDeathSound(head);
    StartRoutine(waitToDisableHeadshot(&head));
}

void BulletScripts::StoneStruck() {
    // Bullets fly without a parent, so the local position is the world position.
    glm::vec3 at = transform().localPosition();
    at.z -= kStoneEffectBack;
    engine::Instantiate(gun_point_Other_particle, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine::World& world = *engine::World::Current();
    // The bullet goes this frame, and its own source with it, which would cut the impact short:
    // the sound plays to its end from a source of its own at the impact point.
    if (gameObject().GetComponent<engine::AudioSource>() && collideWithStone.valid()) {
        engine::GameObject* ring = world.CreateObject("StoneImpactSound");
        ring->transform().SetPosition(transform().position());
        ring->AddComponent<engine::AudioSource>()->PlayOneShot(collideWithStone);
        world.Destroy(*ring, collideWithStone.length() + 0.1f);
    }
    world.Destroy(gameObject());
}

engine::Routine BulletScripts::waitToDisableA() {
    co_await engine::wait(0.05f);
    // The body struck last, which need not be the one this pulse started on.
    if (engine::Animator* machine = anim.Get()) machine->SetBool("isDead", false);
}

engine::Routine BulletScripts::waitToDisableHeadshot(engine::Ref<engine::GameObject> enemyHead) {
    co_await engine::wait(2.0f);
    engine::GameObject* head = enemyHead.Get();
    if (!head) co_return;
    if (engine::Animation* motion = head->GetComponent<engine::Animation>())
        motion->SetEnabled(false);
}

void BulletScripts::Register() {
    engine::ClassRegistry::Register<BulletScripts>("BulletScripts")
        .Field("totle_Lifetime", &BulletScripts::total_Lifetime)
        .Field("time1", &BulletScripts::time1)
        .Field("gun_point_partical", &BulletScripts::gun_point_particle)
        .Field("gun_point_Other_partical", &BulletScripts::gun_point_Other_particle)
        .Field("enemyDead", &BulletScripts::enemyDead)
        .Field("collideWithStone", &BulletScripts::collideWithStone)
        .Field("sprtOnAudio", &BulletScripts::sprtOnAudio)
        .Field("sprtOffAudio", &BulletScripts::sprtOffAudio);
}

} // namespace game
