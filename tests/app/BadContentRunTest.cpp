// The game's own entry point over the shipped asset folder with one file spoilt: a bad file read
// at start-up, or when the level starts, ends the run with status 3 and one line naming the file,
// the JSON path and the reason, instead of a crash or a silently empty level and status 0.
#include "app/App.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An asset folder of links to the shipped files, but for `spoilt` (relative to it), whose text
// has `insert` put in after the first `after`.
fs::path AssetsWith(const fs::path& root, const std::string& spoilt, const std::string& after,
                    const std::string& insert) {
    const fs::path shipped = engine::AssetRoot();
    fs::remove_all(root);
    const fs::path folder = fs::path(spoilt).parent_path();
    fs::create_directories(root / folder);
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != folder)
            fs::create_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(shipped / folder))
        if (entry.path().filename() != fs::path(spoilt).filename())
            fs::create_symlink(entry.path(), root / folder / entry.path().filename());
    std::string text = ReadText(shipped / spoilt);
    const size_t at = text.find(after);
    if (at != std::string::npos) text.insert(at + after.size(), insert);
    std::ofstream(root / spoilt) << text;
    return root;
}

TEST(BadContentRun, ABadFileAtStartUpOrAtLevelStartEndsTheRunWithStatusThree) {
    struct Case {
        const char* what;
        const char* file;
        const char* after;
        const char* insert;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"1e400 in the main-menu scene, read at start-up", "scenes/mainmenu.scene.json",
         "\"fog_start\": ", "1e400, \"x\": ",
         "scenes/mainmenu.scene.json: /settings/fog_start: number overflow parsing '1e400'"},
        {"1e400 in the bottle template, read as the level starts", "prefabs/bottle.json",
         "\"scale\": [", "1e400, ",
         "prefabs/bottle.json: /object/transform/scale/0: number overflow parsing '1e400'"},
        {"the bottle template naming itself as a child", "prefabs/bottle.json",
         "\"tag\": \"bullet\",", " \"children\": [{\"template\": \"prefabs/bottle.json\"}],",
         "prefabs/bottle.json: /object/children/0/template: template cycle: prefabs/bottle.json -> "
         "prefabs/bottle.json"},
    };
    const fs::path shipped = engine::AssetRoot();
    const fs::path root =
        fs::temp_directory_path() / ("shardwick-assets-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string assets = AssetsWith(root, c.file, c.after, c.insert).string();
        engine::Log::SetStderr(false);
        engine::Log::StartCapture();
        const int status = app::Run({"--headless", "--level", "1", "--frames", "120", "--prefs",
                                     (root / "prefs.json").string(), "--assets", assets});
        const bool said = engine::Log::CapturedContains(c.line);
        engine::Log::StopCapture();
        engine::Log::SetStderr(true);
        engine::SetAssetRoot(shipped.string());
        EXPECT_EQ(status, 3);
        EXPECT_TRUE(said) << c.line;
    }
    fs::remove_all(root);
}

} // namespace
