/*
 * Tries the sources of the asset folder in turn and returns a folder or an error. A folder named
 * by argument or environment is final: if it doesn't exist, the search ends with an error and no
 * later source is tried. A miss beside the executable moves on to the marker.
 */
#include "engine/platform/AssetFolder.h"

#include "engine/core/FileRead.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

bool IsFolder(const fs::path& path) {
    // With an error code, a missing or unreadable path gives false instead of an exception.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string folder = base;
    SDL_free(base);
    return folder;
}

// The folder named on the first line of the build folder's marker, from `start` upwards.
std::string FromMarker(const fs::path& start) {
    for (fs::path dir = start; !dir.empty(); dir = dir.parent_path()) {
        const FileBytes marker =
            ReadBoundedFile((dir / kAssetMarkerFile).string(), FileKind::Marker);
        // Without a line break the whole text is taken; an empty first line sends the search one
        // folder up.
        const std::string line = marker.bytes.substr(0, marker.bytes.find_first_of("\r\n"));
        if (!line.empty()) return line;
        // The root is its own parent, so the loop would never end without this.
        if (dir == dir.parent_path()) break;
    }
    return {};
}

AssetFolder Given(const std::string& folder, const char* from) {
    if (IsFolder(folder)) return {folder, {}};
    return {{}, "no asset folder at " + folder + " (from " + from + ")"};
}

} // namespace

AssetFolder FindAssetFolder(const std::string& given) {
    if (!given.empty()) return Given(given, "--assets");
    if (const char* env = std::getenv("SHARDWICK_ASSETS"); env && *env)
        return Given(env, "SHARDWICK_ASSETS");
    const std::string exe = ExecutableFolder();
    if (exe.empty())
        return {{}, "no asset folder: the executable's folder is unknown; give --assets DIR"};
    const fs::path installed = fs::path(exe) / ".." / "share" / "shardwick" / "assets";
    if (IsFolder(installed)) return {installed.lexically_normal().string(), {}};
    // SDL's path ends in a separator: "/b/bin/" becomes "/b/bin", and the search visits /b/bin, /b
    // and /.
    const fs::path parent = fs::path(exe).parent_path();
    const std::string built = FromMarker(parent.has_filename() ? parent : parent.parent_path());
    if (!built.empty() && IsFolder(built)) return {built, {}};
    return {{},
            "no asset folder beside " + exe + " (looked for " +
                installed.lexically_normal().string() + " and a build folder's " +
                kAssetMarkerFile + "); give --assets DIR or set SHARDWICK_ASSETS"};
}

} // namespace engine
