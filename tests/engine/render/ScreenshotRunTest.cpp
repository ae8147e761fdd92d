// The game binary's screenshot run: a headless run that renders offscreen and saves the frames
// of the asked-for times as PNG files, then ends. Also the installed game's fonts, which come
// from the system rather than from the asset folder.
#include "engine/core/LoadContext.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The prefs file and the saved frames go under dir_, so every test starts and ends with that path
// absent. bin_ goes into the command as text, which the shell then runs.
class ScreenshotRun : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("SHARDWICK_BIN");
        // Skipping returns before dir_ is set, so TearDown finds it empty and removes nothing.
        if (!bin) GTEST_SKIP() << "SHARDWICK_BIN names the game binary (CTest sets it)";
        bin_ = bin;
        dir_ = fs::temp_directory_path() / ("shardwick-shots-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Arguments are pasted into a shell command, so callers quote their own paths. The log sits
    // beside dir_, because the shell opens it before the binary starts and SetUp has left no such
    // folder. It therefore also outlives TearDown.
    int Run(const std::string& args) {
        // Mesa's software GL keeps some allocations to the end of the process: no leak check.
        const std::string command =
            "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + bin_ +
            "' --prefs '" + (dir_ / "prefs.json").string() + "' " + args + " >'" +
            (dir_.parent_path() / (dir_.filename().string() + ".log")).string() + "' 2>&1";
        const int status = std::system(command.c_str());
        // The raw wait status is unpacked here; -1 can never be mistaken for one of the exit codes
        // the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string bin_;
    fs::path dir_;
};

TEST_F(ScreenshotRun, SavesTheFramesOfTheAskedForTimesAtTheAskedForSize) {
    const fs::path shots = dir_ / "shots";
    ASSERT_EQ(
        Run("--headless --screenshot '" + shots.string() + "' --shot-at 0.5,0.1 --window 320x180"),
        0);
    for (const char* name : {"shot-0.1.png", "shot-0.5.png"}) {
        SCOPED_TRACE(name);
        int w = 0, h = 0, channels = 0;
        // stbi_info reads the size from the image header without decoding the pixels.
        ASSERT_TRUE(stbi_info((shots / name).string().c_str(), &w, &h, &channels));
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 180);
    }
    // Nothing else was written there.
    EXPECT_EQ(std::distance(fs::directory_iterator(shots), fs::directory_iterator()), 2);
}

TEST_F(ScreenshotRun, WithoutTimesTheLastFrameOfTheRunIsSaved) {
    const fs::path shots = dir_ / "last";
    // Three frames of 0.25 s end at 0.75 s, which gives the file its name.
    ASSERT_EQ(Run("--headless --screenshot '" + shots.string() +
                  "' --frames 3 --fixed-dt 0.25 --window 64x48"),
              0);
    EXPECT_TRUE(fs::exists(shots / "shot-0.75.png"));
}

// Offscreen frames get the samples a window asks for: 4 unless --samples says otherwise (a
// driver may give more than asked for). The log names what the context has.
TEST_F(ScreenshotRun, OffscreenFramesHaveTheSamplesAskedFor) {
    const struct {
        const char* option;
        const char* context;
    } cases[] = {{"", ", 4 samples a pixel"}, {"--samples 1", ", 0 samples a pixel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        fs::create_directories(dir_);
        const fs::path log = dir_ / "run.log";
        ASSERT_EQ(Run("--headless --screenshot '" + (dir_ / "shots").string() +
                      "' --frames 1 --window 64x48 --log '" + log.string() + "' " + c.option),
                  0);
        std::ifstream in(log);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(std::string("GL ES context on offscreen") + c.context),
                  std::string::npos)
            << text;
    }
}

TEST_F(ScreenshotRun, BadOptionsAreRefused) {
    for (const char* args :
         {"--window 1280", "--window 0x720", "--shot-at 1,,2", "--shot-at -1", "--screenshot",
          "--samples 0", "--samples 3", "--samples 16", "--samples many"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(Run(std::string("--headless ") + args), 2);
    }
}

// The package installs no fonts/ in its asset folder: the labels are drawn with the system's
// DejaVu fonts (fonts-dejavu-core), the same files.
TEST_F(ScreenshotRun, AnAssetFolderWithoutFontsDrawsWithTheSystemsFonts) {
    const fs::path assets = dir_ / "assets";
    fs::create_directories(assets);
    for (const fs::directory_entry& entry : fs::directory_iterator(engine::AssetRoot()))
        if (entry.path().filename() != "fonts")
            fs::create_symlink(entry.path(), assets / entry.path().filename());
    const fs::path log = dir_ / "run.log";
    ASSERT_EQ(Run("--headless --assets '" + assets.string() + "' --log '" + log.string() +
                  "' --screenshot '" + (dir_ / "shots").string() +
                  "' --seconds 1 --window 320x180"),
              0);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty()) << "the run wrote no log";
    EXPECT_EQ(text.str().find("cannot open the font"), std::string::npos) << text.str();
}

} // namespace
