// Layers: the named layers objects sit on, 32 of them. The engine names its own ("Default",
// "TransparentFX", "Ignore Raycast", "Water", "UI"); a game names the rest at start-up, before
// its first scene is read. Rays skip "Ignore Raycast", and the layers declared to let rays pass,
// unless asked otherwise.
// Depends on: nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

constexpr int kDefaultLayer = 0;
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kUILayer = 5;
constexpr int kLayerCount = 32;

// Names layer `layer` (0 <= layer < kLayerCount). With `raysPass`, rays that take the default
// mask pass objects on it by, as they pass "Ignore Raycast" by. Naming a layer again with the
// same name and rule is allowed; false (and nothing changes) for a layer out of range, a name
// or number already taken otherwise, or an empty name.
bool DeclareLayer(int layer, std::string_view name, bool raysPass = false);

// The layer with this name, if any.
std::optional<int> LayerFromName(std::string_view name);
std::string LayerName(int layer);
// The layers default rays pass by, as a bit mask over layer numbers.
int LayersRaysPass();

} // namespace engine
