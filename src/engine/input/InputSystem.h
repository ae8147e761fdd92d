// InputSystem: samples the input feed once a frame, first thing in the frame, so that every
// behaviour of the frame sees the same touches and back-key state.
// Depends on: Engine (System), Input.
#pragma once

#include "engine/core/System.h"

namespace engine {

class InputSystem : public System {
public:
    void BeginFrame() override;
};

} // namespace engine
