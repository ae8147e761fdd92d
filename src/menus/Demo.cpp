/*
 * Registers a component whose callbacks are empty under "Demo".
 */
#include "menus/Demo.h"

#include "engine/core/ClassRegistry.h"

namespace game {

void Demo::Register() {
    engine::ClassRegistry::Register<Demo>("Demo");
}

} // namespace game
