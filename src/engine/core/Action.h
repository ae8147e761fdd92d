// Action: an operation bound to a target component in a scene file ("@path#Class.Operation"),
// as buttons use for their press actions.
// Depends on: ClassRegistry, FieldCodec.
#pragma once

#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"

namespace engine {

struct Action {
    Ref<Component> target;
    const OperationInfo* operation = nullptr;
    int argument = 0; // for operations that take a whole number
    // Runs the operation if its target still exists. Returns whether it ran.
    bool Fire() const;
};

template <> struct FieldCodec<Action> {
    static void Read(const nlohmann::json& j, Action& out, LoadContext& ctx);
};

} // namespace engine
