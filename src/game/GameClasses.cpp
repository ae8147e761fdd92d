#include "game/GameClasses.h"

#include "engine/EngineClasses.h"

#include <mutex>

namespace game {

void RegisterGameClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::RegisterEngineClasses();
        // Each subsystem registers its behaviours here.
    });
}

} // namespace game
