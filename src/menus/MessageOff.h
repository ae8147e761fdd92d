// MessageOff: a message that hides itself a set number of seconds after it is first shown, once
// in its life.
// Depends on: engine core.
#pragma once

#include "engine/core/Component.h"

namespace game {

class MessageOff : public engine::Behaviour {
public:
    int timerCount1 = 3; // whole seconds of game time it stays after its first showing

    void Start() override;

    static void Register();

private:
    engine::Routine message_Off();
};

} // namespace game
