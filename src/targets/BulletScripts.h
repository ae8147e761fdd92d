// BulletScripts: the player's bullet in flight. It lives at most `total_Lifetime` seconds, goes
// as soon as the play overlay is hidden (the level has ended), and reacts to what its trigger
// volume meets: a person's body is retagged dead and gets a short "isDead" pulse on its state
// machine, a head is retagged dead and stops animating 2 seconds later, stone throws up an impact
// effect and stops the bullet. Whether the shot ends the level was decided by the shot ray when
// it was fired (PlayerTendency); bottles react to the bullet on their own side (BottleDestroy).
// Depends on: engine core, assets (Template), audio, anim (Animator, Animation), physics.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class BulletScripts : public engine::Behaviour {
public:
    float total_Lifetime = 10.0f;              // seconds from the first run to removal
    float time1 = 0.0f;                        // not used
    engine::Ref<engine::Animator> anim;        // state machine of the body struck last
    engine::Template gun_point_particle;       // not used
    engine::Template gun_point_Other_particle; // impact effect thrown up by stone
    engine::AudioClip enemyDead;               // played on a struck person's audio source
    engine::AudioClip collideWithStone;        // played on the bullet's own audio source
    engine::Sprite sprtOnAudio;                // not used
    engine::Sprite sprtOffAudio;               // not used

    // How far toward negative z the stone impact effect appears from the bullet, metres.
    static constexpr float kStoneEffectBack = 4.5f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Register();

private:
    engine::Routine waitToDisableA();
    engine::Routine waitToDisableHeadshot(engine::Ref<engine::GameObject> enemyHead);

    void BodyStruck(engine::GameObject& body);
    void HeadStruck(engine::GameObject& head);
    void StoneStruck();
    void PlayDeathSound(engine::GameObject& person) const;
};

} // namespace game
