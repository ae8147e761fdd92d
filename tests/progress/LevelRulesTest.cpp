// The level rules: the game's table and the scene tool's reading of it, which places the bottles
// and writes the play overlay's first texts; and the same for the level set-ups.
#include "progress/LevelRules.h"
#include "level/LevelSetUps.h"
#include "progress/PPs.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

// Runs a command and returns what it printed; `status` is its exit status.
std::string Output(const std::string& command, int& status) {
    // Only standard output is read, so callers add 2>&1 to have the tool's error text appear in a
    // failed assertion.
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        // Any value but 0 will do, since the callers assert on 0 before they use the text.
        status = -1;
        return out;
    }
    // fread adds no terminating null, so the length it returns is passed to append. A return of 0
    // ends the loop.
    std::array<char, 512> chunk{};
    while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
        out.append(chunk.data(), n);
    // pclose waits for the command and returns its wait status, in which the exit code is encoded.
    // Compare it with 0 only, which means a normal exit with code 0.
    status = pclose(pipe);
    return out;
}

TEST(LevelRules, TheSceneToolReadsTheRulesTheGameIsBuiltWith) {
    // Three steps up from this source file, past progress and tests, lead to the project root, so
    // the test does not depend on the working directory.
    const std::filesystem::path root =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    const std::filesystem::path tool = root / "tools" / "make_scenes.py";
    ASSERT_TRUE(std::filesystem::is_regular_file(tool)) << tool;

    int status = 0;
    // The single quotes keep a path with spaces in one piece for the shell.
    const std::string printed = Output("python3 '" + tool.string() + "' --rules 2>&1", status);
    ASSERT_EQ(status, 0) << printed;

    std::string compiled;
    for (int level = 1; level <= game::PPs::TOTAL_LEVEL; ++level) {
        const game::LevelRule& rule = game::kLevelRules[level - 1];
        compiled += std::to_string(level) + " " + std::to_string(rule.time) + " " +
                    std::to_string(rule.bottles) + " " + std::to_string(rule.bullets) + "\n";
    }
    EXPECT_EQ(printed, compiled);
}

TEST(LevelRules, TheSceneToolReadsTheSetUpsTheGameIsBuiltWith) {
    const std::filesystem::path root =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    int status = 0;
    const std::string printed = Output(
        "python3 '" + (root / "tools" / "make_scenes.py").string() + "' --setups 2>&1", status);
    ASSERT_EQ(status, 0) << printed;

    // Indexed by the numeric value of row.sky, so the names must keep the order of that
    // enumeration, and a new value needs an entry here.
    const char* sky[] = {"Kept", "AfterCount", "BeforeCount"};
    std::ostringstream compiled;
    for (int level = 1; level <= game::PPs::TOTAL_LEVEL; ++level) {
        const game::LevelSetUp& row = game::kLevelSetUps[level - 1];
        compiled << level << " " << row.label << " ";
        // A level without its own difficulty or fog prints a single dash, so a row stays distinct
        // from one that sets zeros. Numbers use the stream's default formatting, and the tool must
        // produce the same text.
        if (const auto& d = row.difficulty)
            compiled << d->enemyTakeShootPos << " " << d->enemyStartShoot << " " << d->aimOffsetMin
                     << " " << d->aimOffsetMax;
        else
            compiled << "-";
        compiled << " " << sky[static_cast<int>(row.sky)] << " ";
        if (const auto& f = row.fog)
            compiled << f->red << " " << f->green << " " << f->blue << " " << f->alpha;
        else
            compiled << "-";
        compiled << " "
                 << (row.diagnostic == game::Diagnostic::BottleCount ? "BottleCount" : "None")
                 << "\n";
    }
    EXPECT_EQ(printed, compiled.str());
}

TEST(LevelRules, EveryLevelCanBeWon) {
    for (int level = 1; level <= game::PPs::TOTAL_LEVEL; ++level) {
        const game::LevelRule& rule = game::kLevelRules[level - 1];
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_GT(rule.time, 0);
        EXPECT_GT(rule.bottles, 0);
        // Equal numbers are allowed: the level can still be won if every bullet breaks a bottle.
        EXPECT_GE(rule.bullets, rule.bottles) << "fewer bullets than bottles to break";
    }
}

} // namespace
