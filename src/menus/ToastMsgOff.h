// ToastMsgOff: a toast that hides itself a set time after each time it is shown.
// Depends on: engine core.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ToastMsgOff : public engine::Behaviour {
public:
    float giveMeLife_inSeconds = 2.0f; // seconds of game time it stays after each showing

    void OnEnable() override;

    static void Register();

private:
    engine::Routine LetMeleaveFor(float thistime);
};

} // namespace game
