/*
 * Runs a routine from Start that waits and then deactivates the object the behaviour sits on.
 */
#include "menus/MessageOff.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void MessageOff::Start() {
    StartRoutine(message_Off());
}

engine::Routine MessageOff::message_Off() {
    // The routine suspends here, so Start does not block; the log line and the hiding follow after
    // the wait.
    co_await engine::wait(static_cast<float>(timerCount1));
    engine::Log::Line("Message off");
    gameObject().SetActive(false);
}

void MessageOff::Register() {
    engine::ClassRegistry::Register<MessageOff>("msg_off").Field("timerCount1",
                                                                 &MessageOff::timerCount1);
}

} // namespace game
