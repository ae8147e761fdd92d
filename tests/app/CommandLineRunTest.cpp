// The shardwick program itself ($SHARDWICK_BIN): the pilot through all fifteen levels with each
// weapon, and the command line's script and pilot errors.
#include "progress/PPs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int status = -1;
    std::string out; // standard output
    std::string err; // standard error
};

class Program : public ::testing::Test {
public:
    void SetUp() override {
        const char* bin = std::getenv("SHARDWICK_BIN");
        if (!bin || !*bin) GTEST_SKIP() << "SHARDWICK_BIN is not set";
        binary = bin;
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("shardwick-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    std::string File(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    }

    // Runs the program with a fresh preference file.
    Outcome Run(const std::string& args) {
        const std::string err = (dir / "stderr.txt").string();
        const std::string command = "'" + binary + "' --prefs '" + (dir / "prefs.json").string() +
                                    "' " + args + " 2>'" + err + "'";
        Outcome o;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return o;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            o.out.append(buffer, n);
        const int raw = ::pclose(pipe);
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        o.err = text.str();
        return o;
    }

    static std::string Tail(const std::string& text) {
        return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
    }

    std::string binary;
    std::filesystem::path dir;
};

class Autoplay : public Program, public ::testing::WithParamInterface<int> {};

TEST_P(Autoplay, FinishesAllFifteenLevels) {
    const Outcome o = Run("--autoplay --headless --weapon " + std::to_string(GetParam()));
    EXPECT_EQ(o.status, 0) << o.out << Tail(o.err);
    const int levels = game::PPs::TOTAL_LEVEL;
    for (int level = 1; level <= levels; ++level)
        EXPECT_NE(o.out.find("level " + std::to_string(level) + ": finished in "),
                  std::string::npos)
            << "level " << level << "\n"
            << o.out;
    const std::string all = std::to_string(levels);
    EXPECT_NE(o.out.find("pilot: " + all + " of " + all + " levels finished\n"), std::string::npos)
        << o.out;
    // No shot ray ever struck a person.
    EXPECT_EQ(o.err.find("Enemybody this is with bullet touched"), std::string::npos);
    EXPECT_EQ(o.err.find("Enemyhead this is with bullet touched"), std::string::npos);
}

std::string WeaponName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"Pistol", "Rifle2x", "Rifle4x", "Rifle8x"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Weapon, Autoplay, ::testing::Values(0, 1, 2, 3), WeaponName);

TEST_F(Program, ABadScriptLineStopsTheRunBeforeItStartsNamingTheLine) {
    const std::string script = File("bad.txt", "# warm up\n0.5 tap btnshoot\n1 jump\n");
    const Outcome o = Run("--headless --script '" + script + "'");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(script + ":3: unknown action \"jump\""), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("Bottle"), std::string::npos) << "the game ran"; // nothing was played
}

TEST_F(Program, AHeadlessScriptRunEndsWhenTheScriptHasRunOut) {
    const std::string script = File("good.txt", "0.2 tap NoSuchButton\n0.5 back\n");
    const Outcome o = Run("--headless --script '" + script + "'");
    EXPECT_EQ(o.status, 0) << Tail(o.err);
    EXPECT_NE(o.err.find(script + ":1: no active button \"NoSuchButton\""), std::string::npos)
        << Tail(o.err);
}

TEST_F(Program, BadPilotOptionsAreCommandLineErrors) {
    struct Case {
        const char* args;
        const char* message;
    };
    for (const Case& c : {Case{"--autoplay --levels 9-3", "--levels needs"},
                          Case{"--autoplay --levels 0-4", "--levels needs"},
                          Case{"--autoplay --levels 16", "--levels needs"},
                          Case{"--levels 1-3", "--levels is for --autoplay"},
                          Case{"--autoplay --weapon 4", "--weapon needs"},
                          Case{"--autoplay --level 3", "cannot take --level"},
                          Case{"--autoplay --script x.txt", "cannot be combined"},
                          Case{"--autoplay --pace slow", "--pace needs fast, human or idle"},
                          Case{"--autoplay --pace", "--pace needs a value"},
                          Case{"--autoplay --runs 0", "--runs needs"},
                          Case{"--autoplay --runs 99999999999999999999", "--runs needs"},
                          Case{"--autoplay --runs ' 3'", "--runs needs"},
                          Case{"--pace human", "are for --autoplay"},
                          Case{"--runs 3", "are for --autoplay"}}) {
        SCOPED_TRACE(c.args);
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
}

TEST_F(Program, ThePilotReportsEachLevelOfARange) {
    const Outcome o = Run("--autoplay --levels 14-15 --weapon 3");
    EXPECT_EQ(o.status, 0) << o.out << Tail(o.err);
    EXPECT_EQ(o.out.find("level 13"), std::string::npos);
    EXPECT_NE(o.out.find("level 14: finished in "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("level 15: finished in "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("pilot: 2 of 2 levels finished\n"), std::string::npos) << o.out;
}

// Each run has its own seed and a fresh game; the table counts the runs that finished a level.
TEST_F(Program, RunsReportEachLevelsWinsOverTheRuns) {
    const Outcome o = Run("--autoplay --levels 1-2 --pace human --runs 3 --seed 40");
    EXPECT_EQ(o.status, 0) << o.out << Tail(o.err);
    for (const char* line : {"run 1 of 3 (seed 40)\n", "run 3 of 3 (seed 42)\n",
                             "pilot, human pace: levels finished in 3 runs (seeds 40-42)\n",
                             "level 1: 3 of 3 finished, shot in 0\n", "level 2: 3 of 3 finished, shot in 0\n"})
        EXPECT_NE(o.out.find(line), std::string::npos) << line << o.out;
    // A person takes about a second a bottle: six bottles are not broken in three seconds.
    const size_t first = o.out.find("level 1: finished in ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_GT(std::stod(o.out.substr(first + 21)), 4.5) << o.out;
}

} // namespace
