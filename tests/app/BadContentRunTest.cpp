// The game's own entry point over an asset folder with one bad template in it: a template read
// when the level starts ends the run with status 3 and one line, instead of a silently empty
// level and status 0.
#include "app/App.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(BadContentRun, ABadTemplateAtLevelStartEndsTheRunWithStatusThree) {
    const fs::path shipped = engine::AssetRoot();
    const fs::path root = fs::temp_directory_path() / ("shardwick-assets-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "prefabs");
    // The shipped assets, but for the bottle: its scale becomes a number no double holds.
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "prefabs") fs::create_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(shipped / "prefabs"))
        if (entry.path().filename() != "bottle.json")
            fs::create_symlink(entry.path(), root / "prefabs" / entry.path().filename());
    std::ifstream in(shipped / "prefabs/bottle.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string bottle = text.str();
    const size_t scale = bottle.find("\"scale\": [");
    ASSERT_NE(scale, std::string::npos);
    bottle.insert(scale + 10, "1e400, ");
    std::ofstream(root / "prefabs/bottle.json") << bottle;

    engine::SetAssetRoot(root.string());
    engine::Log::SetStderr(false);
    engine::Log::StartCapture();
    const int status = app::Run({"--headless", "--level", "1", "--frames", "120", "--prefs",
                                 (root / "prefs.json").string()});
    const bool said = engine::Log::CapturedContains(
        "prefabs/bottle.json: /object/transform/scale/0: number overflow parsing '1e400'");
    engine::Log::StopCapture();
    engine::Log::SetStderr(true);
    engine::SetAssetRoot(shipped.string());
    fs::remove_all(root);

    EXPECT_EQ(status, 3);
    EXPECT_TRUE(said);
}

} // namespace
