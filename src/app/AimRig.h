// AimRig: the player's aiming rig as the scene holds it — the view that turns by touch, the
// weapon holder whose position and forward axis are the game's shot ray, and the muzzle that
// bullets leave from — and where it points when the view is turned to given angles. Also the
// point to aim at on an object, and how close to it a bullet must pass.
// Depends on: engine core (World, GameObject, Transform, Ref), physics (Collider),
// TouchScreenMove and PlayerTendency (read only), ViewTurn.
#pragma once

#include "app/ViewTurn.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <optional>

namespace engine {
class GameObject;
class World;
} // namespace engine

namespace game {
class TouchScreenMove;
} // namespace game

namespace app {

struct Pose {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
};

class AimRig {
public:
    // The active TouchScreenMove, with the PlayerTendency holder and its muzzle below it (or,
    // in a scene without the weapon, a child "GunAndHands", else the view itself). Null if
    // there is no view.
    static std::optional<AimRig> Find(const engine::World& world);

    ViewAngles angles() const;
    game::TouchScreenMove* view() const;
    // The shot ray and the muzzle if the view were turned to `a` (the muzzle: the holder when
    // the weapon names none).
    Pose ShotRayAt(ViewAngles a) const;
    Pose MuzzleAt(ViewAngles a) const;
    // The muzzle's placement in the view's frame: changes while a weapon clip moves the model.
    glm::mat4 MuzzleInView() const;
    engine::GameObject* holder() const { return holder_.Get(); }

private:
    Pose Turned(const engine::GameObject& object, ViewAngles a) const;

    engine::Ref<game::TouchScreenMove> view_;
    engine::Ref<engine::GameObject> holder_;
    engine::Ref<engine::GameObject> muzzle_;
};

// The angles that point the shot ray through `point`.
ViewAngles AimShotRayAt(const AimRig& rig, const glm::vec3& point);

// The world centre of an object's collider (its own or its first child's), else its position.
glm::vec3 AimPointOf(const engine::GameObject& object);
// The size of the smallest side of an object's collider: how far off its centre a bullet may
// pass and still strike it.
float HitRadiusOf(const engine::GameObject& object);

} // namespace app
