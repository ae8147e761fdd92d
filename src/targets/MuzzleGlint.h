// MuzzleGlint: a gunman's warning. On his muzzle, it shows a glint (a child object) for the last
// `warning` seconds before his shot is due and a moment after, pulsing, so that a player sees
// who is about to fire. It counts the same delay his EnemyTendency waits, read at the same
// activation, and stays dark while that behaviour is off (stood down) or missing.
// Depends on: engine core (Behaviour, Time, GameObject); EnemyTendency (read only).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class EnemyTendency;

class MuzzleGlint : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> glint; // shown while the warning lasts
    float warning = 1.0f;                  // seconds before the shot is due
    float after = 0.15f;                   // seconds it stays after the shot

    void OnEnable() override;
    void Update() override;

    // Whether the glint shows at game time `now` for a shot due at `due`.
    bool Showing(double now) const;

    static void Register();

private:
    EnemyTendency* Gunman() const;
    double due_ = -1.0;
};

} // namespace game
