// DestroyAfterTime: removes its own object a fixed time after it first runs (spawned effects).
// Depends on: engine core.
#pragma once

#include "engine/core/Component.h"

namespace game {

class DestroyAfterTime : public engine::Behaviour {
public:
    float Life_timer = 4.0f; // seconds of game time before removal

    void Start() override;

    static void Register();
};

} // namespace game
