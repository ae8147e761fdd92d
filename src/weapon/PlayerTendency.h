// PlayerTendency: the player's weapon, on the weapon holder "GunAndHands" beside the level
// referee (GameOver). It shows the chosen weapon model, fires one bullet for each press of the
// fire button (latched by OnClickgun_fire, fired in the next frame), counts the bullets spent and
// shows how many are left, and casts the shot ray from the holder along its forward axis: a ray
// that strikes a person's body or head starts the referee's civilian-death rule at once. It plays
// the weapons' fire, bolt and idle clips and their sounds. The class also keeps the shared values
// that the referee, the level start and the gunmen read or write.
// Depends on: engine core, assets (Template), audio, anim (Animation), physics, ui (Text),
// render (Camera), platform (Screen); PPs, GameLoader, Referee (the referee on the holder),
// EnemyTendency (the gunmen's shot flag), Weapons (the weapon table).
#pragma once

#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "targets/EnemyTendency.h"

#include <string>

namespace game {

class PlayerTendency : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> bullet;       // not used
    engine::Template bullet_shot;                 // the bullet spawned for every shot
    engine::Template blood_particles;             // not used
    engine::Template gun_point_particle;          // not used
    engine::Ref<engine::GameObject> golistartpos; // the muzzle: where bullets spawn and fly
    engine::RaycastHit hit;                       // the last shot ray's hit
    engine::AudioClip gun_shoot_sound;            // played on the holder for every shot
    engine::AudioClip Gun_reload_sound;           // the bolt sound (weapons with a bolt clip)
    engine::AudioClip bulletSound1;               // played from each flying bullet
    engine::AudioClip bulletSound2;               // not used
    engine::Ref<engine::GameObject> cube;         // not used
    bool isShootClicked = false;                  // fire request waiting for the next frame
    float crosshairFocusTime = 0.0f;              // seconds the crosshair rested on one body
    std::string prev_goname;                      // body the focus count is running on
    std::string fcurr_goname;                     // body under the crosshair this frame
    engine::Ref<engine::Text> txtShootCount;      // shows the bullets left
    engine::Template bloodHitPrtcl;               // blood hit spawned where a person was struck
    engine::Template bloodSpray;                  // blood spray spawned at the same point
    // The models of weapons 0 to 3 (kWeapons: the pistol, the rifles with 2x, 4x and 8x scopes);
    // a weapon past them is its row's model under the holder, found by name.
    engine::Ref<engine::GameObject> Gun1;
    engine::Ref<engine::GameObject> Gun2;
    engine::Ref<engine::GameObject> Gun3;
    engine::Ref<engine::GameObject> Gun4;

    // A shot from the gunmen is due (set by their timed wait, taken by the first to run); the
    // flag lives with the gunmen, below the weapon (targets/EnemyTendency.h).
    static inline bool& canEnemyShoot = EnemyTendency::canEnemyShoot;
    // Seconds of crosshair rest on one body after which the focus count starts over; per level.
    static inline float Time_EnemyTakeShootPos = 1.0f;
    // Bullets fired in the current level.
    static inline int playerBulletCount = 0;

    // Force that sends a bullet off the muzzle, newtons for one physics step.
    static constexpr float kBulletPush = 3000.0f;

    void Start() override;
    void Update() override;

    // Press action of the fire button "btnshoot": latches one shot for the next frame.
    void OnClickgun_fire();
    // Fires one shot now.
    void shoot_gunLogic();
    // The bolt after a shot of a weapon that has one, and its return to idle.
    engine::Routine gun_animation();
    engine::Routine gun_reload_animation();

    static void Register();
    static void ResetShared();

private:
    void EnemyTar(engine::Collider& collider);
    void UpdateFocusCount();
    void ShowBulletsLeft();
    void PlayFireClip();
    void SpawnBullet();
    void CastShotRay(const glm::vec3& direction);
    void PlayOnHolder(const engine::AudioClip& clip);
    // The model of the chosen weapon; an empty reference for a number no weapon has.
    engine::Ref<engine::GameObject> ModelInHand() const;
    // Plays a clip on a weapon model; false when the model or its animation is missing.
    static bool PlayClip(const engine::Ref<engine::GameObject>& weapon, const char* clip);
};

} // namespace game
