// Layers: the named layers objects sit on. Rays skip "Ignore Raycast" and "Player Bullets" unless
// asked otherwise.
// Depends on: nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

constexpr int kDefaultLayer = 0;
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kUILayer = 5;
// The player's bullets: rays pass them by, as they pass "Ignore Raycast" by.
constexpr int kPlayerBulletsLayer = 12;
constexpr int kLayerCount = 32;

// The layer with this name ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI",
// "Player", "Enemy", "Props", "Effects", "Player Bullets"), if any.
std::optional<int> LayerFromName(std::string_view name);
std::string LayerName(int layer);

} // namespace engine
