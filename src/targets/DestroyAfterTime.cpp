/*
 * Hands the whole wait to the world's delayed Destroy on the first run, so no countdown is kept or
 * updated here afterwards.
 */
#include "targets/DestroyAfterTime.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void DestroyAfterTime::Start() {
    engine::World::Current()->Destroy(gameObject(), Life_timer);
}

void DestroyAfterTime::Register() {
    engine::ClassRegistry::Register<DestroyAfterTime>("destroyTotime")
        .Field("Life_timer", &DestroyAfterTime::Life_timer);
}

} // namespace game
