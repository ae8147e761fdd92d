// RBExplosion: pushes every rigid body near a point outward once, when it first runs.
// Depends on: engine core, physics (Physics, Rigidbody).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class RBExplosion : public engine::Behaviour {
public:
    float radius = 15.0f;                     // reach of the push, metres
    float power = 10.0f;                      // strength at the centre, newtons for one step
    engine::Ref<engine::GameObject> posTrans; // the centre of the push

    void Start() override;

    static void Register();
};

} // namespace game
