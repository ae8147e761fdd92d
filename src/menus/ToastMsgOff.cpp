/*
 * Each enabling starts a routine that waits and then deactivates the object.
 */
#include "menus/ToastMsgOff.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

namespace game {

void ToastMsgOff::OnEnable() {
    StartRoutine(LetMeleaveFor(giveMeLife_inSeconds));
}

// The delay is passed by value, so changing the field affects the next showing, not a running
// wait.
engine::Routine ToastMsgOff::LetMeleaveFor(float thistime) {
    co_await engine::wait(thistime);
    gameObject().SetActive(false);
}

void ToastMsgOff::Register() {
    engine::ClassRegistry::Register<ToastMsgOff>("ToastMsgOff")
        .Field("giveMeLife_inSeconds", &ToastMsgOff::giveMeLife_inSeconds);
}

} // namespace game
