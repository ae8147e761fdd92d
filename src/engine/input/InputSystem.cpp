/*
 * Starts each frame's input by having the fed events sampled.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace engine {

void InputSystem::BeginFrame() {
    Input::Sample();
}

} // namespace engine
