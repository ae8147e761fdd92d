/*
 * Translates between layer numbers and names by searching one fixed table.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
// The position is the layer number, so entries must not move; those left out are empty.
const std::array<std::string_view, kLayerCount> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "",        "Water",         "UI", "", "",
    "Player",  "Enemy",         "Props",          "Effects", "Player Bullets"};
}

std::optional<int> LayerFromName(std::string_view name) {
    // Otherwise an empty name would match unnamed layer 3.
    if (name.empty()) return std::nullopt;
    for (int i = 0; i < kLayerCount; ++i)
        if (kNames[static_cast<size_t>(i)] == name) return i;
    return std::nullopt;
}

std::string LayerName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return std::string(kNames[static_cast<size_t>(layer)]);
}

} // namespace engine
