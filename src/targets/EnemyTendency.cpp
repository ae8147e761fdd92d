#include "targets/EnemyTendency.h"
#include "shared/Missing.h"
#include "shared/Tags.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

constexpr glm::vec3 kWorldUp(0.0f, 1.0f, 0.0f);

// An active object by name. A gunman active in the scene file wakes while the scene is still
// being brought to life, when roots placed after him are not yet; a root whose own flag is on is
// active in the scene all the same.
engine::GameObject* FindActive(const char* name) {
    engine::World& world = *engine::World::Current();
    if (engine::GameObject* found = world.Find(name)) return found;
    engine::GameObject* root = world.FindRoot(name);
    return root && root->activeSelf() ? root : nullptr;
}

// A rotation looking along `direction`, or none for a zero direction (nothing to look at).
bool LookAlong(const glm::vec3& direction, glm::quat& out) {
    if (glm::dot(direction, direction) < 1e-12f) return false;
    out = engine::Transform::LookRotation(direction, kWorldUp);
    return true;
}

} // namespace

void EnemyTendency::Start() {
    playerTrans = FindActive("Player");
}

void EnemyTendency::OnEnable() {
    targetToShootTrans = FindActive("bulletRoundFig");
    if (!targetToShootTrans)
        return Missing(logtag::kTargets, "EnemyTendency::OnEnable", "target to shoot trans");
    MoveAimPoint();
    engine::Log::Line("Enable..");
    TakeAimToPlayer();
    StartRoutine(WaittoSetShoot());
}

void EnemyTendency::MoveAimPoint() {
    engine::Transform& aim = targetToShootTrans->transform();
    const float r = engine::Random::Range(bulletRoundFifMin, bulletRoundFifMax);
    aim.SetPosition(aim.position() + glm::vec3(r, r, r));
}

void EnemyTendency::TakeAimToPlayer() {
    Enemy_anim = gameObject().GetComponent<engine::Animator>();
    if (engine::Animator* machine = Enemy_anim.Get()) machine->SetBool("isAlerted", true);
}

engine::Routine EnemyTendency::WaittoSetShoot() {
    // Read now: a later change of the level's delay does not move a wait already running.
    const float delay = Time_EnemyStartShoot;
    co_await engine::wait(delay);
    canEnemyShoot = true;
}

void EnemyTendency::Update() {
    if (!targetToShootTrans)
        return Missing(logtag::kTargets, "EnemyTendency::Update", "target to shoot trans");
    TurnTowardAim();
    if (canEnemyShoot) {
        canEnemyShoot = false;
        shoot_gunLogic();
    }
}

void EnemyTendency::TurnTowardAim() {
    const glm::vec3 aim = targetToShootTrans->transform().position();
    const glm::vec3 own = transform().position();
    lookPos = glm::vec3(aim.x - own.x, 0.0f, aim.z - own.z);
    glm::quat facing;
    if (!LookAlong(lookPos, facing)) return;
    const float t = std::min(kTurnRate * engine::Time::deltaTime(), 1.0f);
    transform().SetRotation(glm::normalize(glm::slerp(transform().rotation(), facing, t)));
}

void EnemyTendency::shoot_gunLogic() {
    engine::GameObject* muzzle = enemyStartBulletTrans.Get();
    engine::GameObject* aim = targetToShootTrans.Get();
    if (!muzzle)
        return Missing(logtag::kTargets, "EnemyTendency::shoot_gunLogic",
                       "muzzle (enemyStartBulletTrans)");
    if (!aim) return; // OnEnable said so
    glm::quat heading(1.0f, 0.0f, 0.0f, 0.0f);
    LookAlong(aim->transform().position() - transform().position(), heading);
    engine::GameObject* shot =
        engine::Instantiate(enemyBullet, muzzle->transform().position(), heading);
    if (!shot) return;

    shot->AddComponent<engine::AudioSource>()->PlayOneShot(ebulletSound1);
    if (engine::Rigidbody* body = shot->GetComponent<engine::Rigidbody>())
        body->AddForce(muzzle->transform().forward() * kBulletPush);
    else
        engine::Log::Warn("EnemyTendency", "the enemy bullet template \"" + enemyBullet.file() +
                                               "\" has no Rigidbody: the bullet stays put");
    StartRoutine(waitToDisablePlayer());
}

engine::Routine EnemyTendency::waitToDisablePlayer() {
    co_await engine::wait(kStandDownDelay);
    LeaveAimToShootPlayer();
}

void EnemyTendency::LeaveAimToShootPlayer() {
    // A gunman who has been shot stays enabled, turning and ready to take a later shot.
    if (gameObject().CompareTag(tags::kStruckPerson)) return;
    Enemy_anim = gameObject().GetComponent<engine::Animator>();
    if (engine::Animator* machine = Enemy_anim.Get()) machine->SetBool("isAlerted", false);
    SetEnabled(false);
}

void EnemyTendency::ResetShared() {
    Time_EnemyStartShoot = 10.0f;
    bulletRoundFifMin = 10.0f;
    bulletRoundFifMax = 10.0f;
}

void EnemyTendency::Register() {
    engine::ClassRegistry::Register<EnemyTendency>("EnemyTendency")
        .Field("enemyBullet", &EnemyTendency::enemyBullet)
        .Field("enemyStartBulletTrans", &EnemyTendency::enemyStartBulletTrans)
        .Field("ebulletSound1", &EnemyTendency::ebulletSound1)
        .Field("ebulletSound2", &EnemyTendency::ebulletSound2);
}

} // namespace game
