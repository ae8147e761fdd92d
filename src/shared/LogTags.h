// The log tag of each game subsystem, for the lines it adds ("[weapon] debug: ..."). Lines whose
// text the game has always written keep their own tags.
#pragma once

#include <string_view>

namespace game::logtag {

inline constexpr std::string_view kProgress = "progress";
inline constexpr std::string_view kLevel = "level";
inline constexpr std::string_view kWeapon = "weapon";
inline constexpr std::string_view kTargets = "targets";
inline constexpr std::string_view kOutcome = "outcome";
inline constexpr std::string_view kMenus = "menus";
inline constexpr std::string_view kAds = "ads";
inline constexpr std::string_view kPromo = "promo";

} // namespace game::logtag
