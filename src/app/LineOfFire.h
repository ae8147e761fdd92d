// LineOfFire: whether a shot is safe. A hit on any person loses the level, so a shot is safe
// only when no person is the first thing the game's shot ray strikes or grazes it, and no person
// or stone lies on the bullet's predicted path to its target.
// Depends on: engine core (World, GameObject), physics (raycasts, colliders), AimRig, Ballistics.
#pragma once

#include "app/Ballistics.h"

namespace engine {
class GameObject;
} // namespace engine

namespace app {

// Whether a shot with the view at `a` is safe: no person ("Enemybody", "Enemyhead") is the first
// thing the game's shot ray strikes or passes within `margin` metres of that ray before it, and
// no person or stone ("StoneMate") lies on the bullet's path to `target` (null: the flight is
// not checked).
enum class FireCheck { Clear, PersonOnRay, PersonNearRay, PersonInFlight, StoneInFlight };
FireCheck CheckLineOfFire(const AimRig& rig, ViewAngles a, const Flight* flight,
                          const engine::GameObject* target, float margin = 0.15f);
const char* Describe(FireCheck check);
bool IsPerson(const engine::GameObject& object);

} // namespace app
