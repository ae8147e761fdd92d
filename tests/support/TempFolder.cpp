/*
 * Creates a uniquely named folder on construction and deletes its whole tree on destruction. The
 * overlay needs its base built first, saves the old asset root before replacing it, and restores
 * it before the base destructor deletes the folder. Overlapping overlays must end in reverse
 * order.
 */
#include "support/TempFolder.h"

#include "engine/core/LoadContext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <stdlib.h>

namespace testsupport {

TempFolder::TempFolder(std::string_view prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in the buffer itself, so pattern holds the real name
    // afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code form reports failure without throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::Write(std::string_view relative, std::string_view bytes) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "cannot write " << file;
    return file.string();
}

std::string TempFolder::MakeFolder(std::string_view relative) const {
    const std::filesystem::path folder = path_ / relative;
    std::filesystem::create_directories(folder);
    return folder.string();
}

AssetOverlay::AssetOverlay(std::string_view prefix)
    : TempFolder(prefix), previous_(engine::AssetRoot()) {
    engine::SetAssetRoot(str());
}

AssetOverlay::~AssetOverlay() {
    engine::SetAssetRoot(previous_);
}

} // namespace testsupport
