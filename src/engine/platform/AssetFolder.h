// AssetFolder: where the game's files are, found at run time so that an installed or moved
// binary finds them. In order:
//   1. the folder given on the command line (--assets DIR);
//   2. the environment variable SHARDWICK_ASSETS;
//   3. beside the executable (SDL_GetBasePath): ../share/shardwick/assets for an installed
//      binary; for a binary in a build folder, the folder named in the marker file
//      shardwick-assets.txt that the build writes at the top of the build folder (looked for in
//      the executable's folder and the folders above it).
// Nothing absolute is compiled in.
// Depends on: SDL2 (the executable's folder).
#pragma once

#include <string>

namespace engine {

struct AssetFolder {
    std::string folder; // the asset folder, when found
    std::string error;  // one line saying what was looked for, when not
    explicit operator bool() const { return error.empty(); }
};

// `given` is the --assets value ("" when not given).
AssetFolder FindAssetFolder(const std::string& given);

// The name of the build folder's marker file.
inline constexpr const char* kAssetMarkerFile = "shardwick-assets.txt";

} // namespace engine
