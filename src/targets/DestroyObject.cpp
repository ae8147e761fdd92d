/*
 * Start only launches the routine; Destroy is requested after the wait, so no removal is queued
 * while the routine is still waiting.
 */
#include "targets/DestroyObject.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void DestroyObject::Start() {
    StartRoutine(RemoveAfterDelay());
}

engine::Routine DestroyObject::RemoveAfterDelay() {
    co_await engine::wait(2.0f);
    engine::World::Current()->Destroy(gameObject());
}

void DestroyObject::Register() {
    engine::ClassRegistry::Register<DestroyObject>("destroyObject");
}

} // namespace game
