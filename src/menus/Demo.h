// Demo: does nothing; a scene may carry it without effect.
// Depends on: engine core.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Demo : public engine::Behaviour {
public:
    void Start() override {}
    void Update() override {}

    static void Register();
};

} // namespace game
