// The tag of each engine module's log lines ("[physics] ..."), one constant per module. Core tags
// its lines with the part of the frame loop they come from. The tags are part of the lines'
// text, which tools and tests read as it stands: a tag never changes.
#pragma once

#include <string_view>

namespace engine::logtag {

// core
inline constexpr std::string_view kFrame = "frame";     // the frame loop and the world's passes
inline constexpr std::string_view kRoutine = "routine"; // timed sequences
inline constexpr std::string_view kInvoke = "invoke";   // operations called by name
inline constexpr std::string_view kSettings = "settings";
// the modules above core
inline constexpr std::string_view kPlatform = "window";
inline constexpr std::string_view kAssets = "template";
inline constexpr std::string_view kScene = "scene";
inline constexpr std::string_view kPrefs = "prefs";
inline constexpr std::string_view kAudio = "audio";
inline constexpr std::string_view kInput = "input";
inline constexpr std::string_view kPhysics = "physics";
inline constexpr std::string_view kUi = "ui";
inline constexpr std::string_view kRender = "render";
inline constexpr std::string_view kAnim = "anim";
inline constexpr std::string_view kNet = "net";
inline constexpr std::string_view kAds = "ads";

} // namespace engine::logtag
