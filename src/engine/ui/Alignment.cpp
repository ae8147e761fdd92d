/*
 * Converts an alignment to its scene-file name and back, and to placement factors, all relying on
 * the enumerators running row by row from upper left, three to a row.
 */
#include "engine/ui/Alignment.h"

#include <array>

namespace engine {
namespace {
// Indexed by enum value, so the order must match the enumerators.
constexpr std::array<const char*, 9> kNames = {
    "upper_left",   "upper_center", "upper_right",  "middle_left", "middle_center",
    "middle_right", "lower_left",   "lower_center", "lower_right",
};
} // namespace

glm::vec2 AlignmentFactor(Alignment a) {
    const int i = static_cast<int>(a);
    // LowerCenter is 7: 7 % 3 = 1 gives x 0.5, and 7 / 3 = 2 gives y 0.
    return glm::vec2(0.5f * static_cast<float>(i % 3), 1.0f - 0.5f * static_cast<float>(i / 3));
}

std::string AlignmentName(Alignment a) {
    return kNames[static_cast<size_t>(a)];
}

void FieldCodec<Alignment>::Read(const nlohmann::json& j, Alignment& out, LoadContext& ctx) {
    if (!j.is_string()) codec::WrongType(j, "an alignment such as \"middle_center\"", ctx);
    const std::string name = j.get<std::string>();
    // The match is exact, letter case included.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) {
            out = static_cast<Alignment>(i);
            return;
        }
    ctx.Fail("unknown alignment \"" + name +
             "\" (upper, middle or lower, then _left, _center or _right)");
}

} // namespace engine
