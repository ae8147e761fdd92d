/*
 * Registers the probe behaviour so the engine knows it by name.
 */
#include "PhysicsFixture.h"

#include "engine/core/ClassRegistry.h"

namespace physicstest {

void RegisterTestClasses() {
    engine::ClassRegistry::Register<TriggerProbe>("TriggerProbe");
}

} // namespace physicstest
