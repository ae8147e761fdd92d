/*
 * Hands the removal to a routine at the first run, so Start returns at once and the world destroys
 * the object when the wait ends.
 */
#include "targets/destroyObject.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void destroyObject::Start() {
    StartRoutine(RemoveAfterDelay());
}

engine::Routine destroyObject::RemoveAfterDelay() {
    co_await engine::wait(2.0f);
    engine::World::Current()->Destroy(gameObject());
}

void destroyObject::Register() {
    engine::ClassRegistry::Register<destroyObject>("destroyObject");
}

} // namespace game
