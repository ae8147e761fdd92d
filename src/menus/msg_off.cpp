/*
 * Hides its own object after a wait that Start begins, so showing the object again later starts no
 * new count.
 */
#include "menus/msg_off.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void msg_off::Start() {
    StartRoutine(message_Off());
}

engine::Routine msg_off::message_Off() {
    // The length is read once, as the wait begins; changing timerCount1 afterwards does not move
    // the end.
    co_await engine::wait(static_cast<float>(timerCount1));
    engine::Log::Line("Message off");
    gameObject().SetActive(false);
}

void msg_off::Register() {
    engine::ClassRegistry::Register<msg_off>("msg_off").Field("timerCount1", &msg_off::timerCount1);
}

} // namespace game
