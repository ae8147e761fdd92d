// Alignment: where content sits in its rectangle (text in its label, cells in a grid), upper /
// middle / lower by left / center / right. Written in scene files as "upper_left",
// "middle_center", "lower_right" and so on.
// Depends on: core (FieldCodec), GLM.
#pragma once

#include "engine/core/FieldCodec.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0..1 across and up the rectangle: upper left is (0, 1), middle center (0.5, 0.5).
glm::vec2 AlignmentFactor(Alignment a);
std::string AlignmentName(Alignment a);

template <> struct FieldCodec<Alignment> {
    static void Read(const nlohmann::json& j, Alignment& out, LoadContext& ctx);
};

} // namespace engine
