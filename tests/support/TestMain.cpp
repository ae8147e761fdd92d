// The main of every test program: finds the asset folder the way the game does (the build
// folder's marker, or SHARDWICK_ASSETS), then runs the tests.
#include "engine/core/LoadContext.h"
#include "engine/core/Settings.h"
#include "engine/platform/AssetFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const engine::AssetFolder assets = engine::FindAssetFolder("");
    if (!assets) {
        std::fprintf(stderr, "%s\n", assets.error.c_str());
        return 3;
    }
    engine::SetAssetRoot(assets.folder);
    // The shipped settings, read now: tests that bring an asset folder of their own still run
    // with the game's settings (the advert stand-in reads them whenever an engine starts).
    if (const engine::Settings::Result r = engine::Settings::Open(engine::Settings::DefaultsPath());
        !r) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        return 3;
    }
    return RUN_ALL_TESTS();
}
