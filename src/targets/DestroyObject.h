// DestroyObject: removes its own object 2 seconds of game time after it first runs. The wait is a
// timed sequence of the object: deactivating the object first drops it, and the object stays.
// Depends on: engine core (Routine).
#pragma once

#include "engine/core/Component.h"

namespace game {

class DestroyObject : public engine::Behaviour {
public:
    void Start() override;

    static void Register();

private:
    engine::Routine RemoveAfterDelay();
};

} // namespace game
