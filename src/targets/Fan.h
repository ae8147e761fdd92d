// fan: turns its object about its own vertical axis by a fixed angle every frame. The turn is per
// frame, not per second, so it goes on while the game is paused and its speed follows the frame
// rate.
// Depends on: engine core.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Fan : public engine::Behaviour {
public:
    float rotated = 0.0f; // degrees per frame about the object's own y axis

    void Update() override;

    static void Register();
};

} // namespace game
