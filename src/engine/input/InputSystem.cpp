#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace engine {

InputSystem::InputSystem() {
    Input::Reset();
}

InputSystem::~InputSystem() {
    Input::Reset();
}

void InputSystem::BeginFrame() {
    Input::Sample();
}

} // namespace engine
