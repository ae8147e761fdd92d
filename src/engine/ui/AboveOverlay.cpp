/*
 * Looks for an enabled mark by climbing from the object through its parents, so one mark covers
 * everything below it.
 */
#include "engine/ui/AboveOverlay.h"

#include "engine/core/GameObject.h"

namespace engine {

bool AboveOverlay::Marks(const GameObject& object, const GameObject& top) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (const auto* mark = o->GetComponent<AboveOverlay>(); mark && mark->enabled())
            return true;
        // Tested after the mark, so top's own mark counts.
        if (o == &top) break;
    }
    return false;
}

} // namespace engine
