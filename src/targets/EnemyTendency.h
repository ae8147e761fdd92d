// EnemyTendency: a gunman among the people of a level, on the person's body object (the one
// whose collider is tagged "Enemybody" and which holds the person's state machine). Each time it
// becomes active it nudges the gunmen's shared aim point "bulletRoundFig" by a random amount,
// raises the alert and, after the level's delay, makes one shot due (the shared canEnemyShoot).
// Every frame it turns about the vertical axis toward the aim point; the first gunman to run while
// a shot is due fires a bullet from his muzzle and stands down 2 seconds later, unless he has been
// shot. The level referee judges the bullets that reach the player. The difficulty below is set per
// level by the level start (GameplayLoader::difficultySet) and carries over to the levels that do
// not set it. Depends on: engine core, anim (Animator), assets (Template), audio, physics
// (Rigidbody).
#pragma once

#include "engine/anim/Animator.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

namespace game {

class EnemyTendency : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> playerTrans;        // "Player", taken at the first run
    engine::Ref<engine::GameObject> targetToShootTrans; // the aim point, taken at every activation
    glm::vec3 lookPos{0.0f};                            // level direction to the aim point
    engine::Template enemyBullet;                       // tag "Enemybullet", rigid body, trigger
    engine::Ref<engine::GameObject> enemyStartBulletTrans; // the muzzle: spawn point and push axis
    engine::Ref<engine::Animator> Enemy_anim;              // the gunman's own state machine
    engine::AudioClip ebulletSound1;                       // shot sound, played from the bullet
    engine::AudioClip ebulletSound2;                       // not used

    // A shot from the gunmen is due (set by their timed wait, taken by the first to run). One
    // flag for all gunmen; the player's weapon keeps it under its name too
    // (PlayerTendency::canEnemyShoot) and puts it back between runs.
    static inline bool canEnemyShoot = false;
    // Seconds from a gunman's activation until his shot is due.
    static inline float Time_EnemyStartShoot = 10.0f;
    // Bounds of the random offset (the same on all three axes, metres) added to the gunmen's
    // shared aim point each time a gunman becomes active.
    static inline float bulletRoundFifMin = 10.0f;
    static inline float bulletRoundFifMax = 10.0f;

    static constexpr float kBulletPush = 1500.0f;  // newtons along the muzzle for one physics step
    static constexpr float kTurnRate = 2.0f;       // share of the turn made per second
    static constexpr float kStandDownDelay = 2.0f; // seconds from a shot to standing down

    void Start() override;
    void OnEnable() override;
    void Update() override;

    // Waits the level's delay (read when it starts), then makes a shot due.
    engine::Routine WaittoSetShoot();
    // Fires one bullet at once.
    void shoot_gunLogic();

    static void ResetShared();
    static void Register();

private:
    void TakeAimToPlayer();
    engine::Routine waitToDisablePlayer();
    void LeaveAimToShootPlayer();
    void MoveAimPoint();
    void TurnTowardAim();
};

} // namespace game
