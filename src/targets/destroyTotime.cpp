/*
 * Leaves the countdown to the world: the first run asks for a delayed destroy, so no routine or
 * per-frame check is needed.
 */
#include "targets/destroyTotime.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void destroyTotime::Start() {
    engine::World::Current()->Destroy(gameObject(), Life_timer);
}

void destroyTotime::Register() {
    engine::ClassRegistry::Register<destroyTotime>("destroyTotime")
        .Field("Life_timer", &destroyTotime::Life_timer);
}

} // namespace game
