/*
 * One shared table, filled with the engine's own names on first use, holds each layer's name and a
 * bit mask of the layers rays pass. Declaring a layer finishes its checks before it writes, and
 * the lookups read the same table.
 */
#include "engine/core/Layers.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {
struct LayerTable {
    std::array<std::string, kLayerCount> names{};
    uint32_t raysPass = 1u << kIgnoreRaycastLayer;

    LayerTable() {
        names[kDefaultLayer] = "Default";
        names[1] = "TransparentFX";
        names[kIgnoreRaycastLayer] = "Ignore Raycast";
        names[4] = "Water";
        names[kUILayer] = "UI";
    }
};

// Names are declared once at start-up (like the registered classes) and read by every engine.
LayerTable& Table() {
    static LayerTable table;
    return table;
}
} // namespace

bool DeclareLayer(int layer, std::string_view name, bool raysPass) {
    if (layer < 0 || layer >= kLayerCount || name.empty()) return false;
    LayerTable& t = Table();
    const std::optional<int> taken = LayerFromName(name);
    if (taken && *taken != layer) return false;
    std::string& slot = t.names[static_cast<size_t>(layer)];
    const bool passes = ((t.raysPass >> layer) & 1u) != 0;
    // A filled slot is never rewritten: declaring layer 2 as "Ignore Raycast" without raysPass
    // gives false, as its bit is already set.
    if (!slot.empty()) return slot == name && passes == raysPass;
    slot = std::string(name);
    if (raysPass) t.raysPass |= 1u << layer;
    return true;
}

std::optional<int> LayerFromName(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would match the first of them.
    if (name.empty()) return std::nullopt;
    const LayerTable& t = Table();
    for (int i = 0; i < kLayerCount; ++i)
        if (t.names[static_cast<size_t>(i)] == name) return i;
    return std::nullopt;
}

std::string LayerName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Table().names[static_cast<size_t>(layer)];
}

int LayersRaysPass() {
    // Layer 31 lands in the sign bit, so the mask can be negative.
    return static_cast<int>(Table().raysPass);
}

} // namespace engine
