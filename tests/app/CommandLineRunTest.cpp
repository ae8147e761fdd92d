// The shardwick program itself ($SHARDWICK_BIN): the pilot through all fifteen levels with each
// weapon, the command line's script and pilot errors, its range checks, the asset folder and
// hostile files.
#include "engine/core/LoadContext.h"
#include "engine/prefs/PrefStore.h"
#include "progress/PPs.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What one run of the program left behind: Run fills it and the tests compare it with what they
// expect. The status stays -1 when the shell cannot be started or does not exit normally, a value
// the tests do not ask for, so such a run fails its check.
struct Outcome {
    int status = -1;
    std::string out; // standard output
    std::string err; // standard error
};

// Runs the real program as a child process through the shell, so what is checked is its exit
// status, its two output streams and the files it leaves in dir. Autoplay and CommandLineCheck add
// a parameter to this fixture.
class Program : public ::testing::Test {
public:
    void SetUp() override {
        const char* bin = std::getenv("SHARDWICK_BIN");
        // Unset and empty count alike. A skip in SetUp keeps the test body from running, so Run
        // does not see an empty binary.
        if (!bin || !*bin) GTEST_SKIP() << "SHARDWICK_BIN is not set";
        binary = bin;
    }

    std::string File(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir / name;
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the program is started. A file of the same name is overwritten.
        std::ofstream(path) << text;
        return path.string();
    }

    // Runs the program with a fresh preference file; `before` goes in front of the program
    // (environment settings, a time limit).
    Outcome Run(const std::string& args, const std::string& before = "") {
        // popen hands back one stream only, the standard output, so standard error goes through a
        // file in dir and is read once the program has ended.
        const std::string err = (dir / "stderr.txt").string();
        // The shell parses this line. The paths made here are quoted, but args and before go in as
        // they are, so callers quote their own paths. The preference path is the same for each
        // call in a test, which lets a test put its own prefs.json there first.
        const std::string command = before + " '" + binary + "' --prefs '" +
                                    (dir / "prefs.json").string() + "' " + args + " 2>'" + err +
                                    "'";
        Outcome o;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return o;
        char buffer[4096];
        // Reads until the pipe is at its end before closing it: closing earlier could cut off a
        // program that is still writing, and the output would be incomplete.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            o.out.append(buffer, n);
        // pclose waits for the child, so stderr.txt is complete when it is read below. It returns
        // a wait status, not the exit code: an exit with 3 has to be unpacked by WEXITSTATUS, and
        // an end by a signal becomes -1.
        const int raw = ::pclose(pipe);
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        o.err = text.str();
        return o;
    }

    // Keeps the last 2000 characters for failure messages, since the lines nearest the end of a
    // long log tell the most about how the run ended.
    static std::string Tail(const std::string& text) {
        return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
    }

    std::string binary;
    testsupport::TempFolder folder{"shardwick-run"};
    // Must stay declared after folder: members are initialised in the order of their declaration,
    // and this one is taken from it.
    const std::filesystem::path dir = folder.path();
};

// The parameter is the number given to --weapon, 0 to 3.
class Autoplay : public Program, public ::testing::WithParamInterface<int> {};

TEST_P(Autoplay, FinishesAllFifteenLevels) {
    // Verbose: standard error shows the game's own lines, the shot rays' among them.
    const Outcome o = Run("--autoplay --headless --verbose --weapon " + std::to_string(GetParam()));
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
    // Indexed by the weapon number without a check, so it needs a name for each value in the suite
    // below. The name becomes the last part of the test's name, where only letters, digits and
    // underscores are allowed.
    static const char* const names[] = {"Pistol", "Rifle2x", "Rifle4x", "Rifle8x"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Weapon, Autoplay, ::testing::Values(0, 1, 2, 3), WeaponName);

// GNU's form: the name and the project's version on one line, and nothing is played.
TEST_F(Program, VersionPrintsTheNameAndTheProjectsVersion) {
    for (const char* args : {"--version", "--headless --version --frames 5"}) {
        SCOPED_TRACE(args);
        const Outcome o = Run(args);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, "shardwick " SHARDWICK_VERSION "\n");
        EXPECT_EQ(o.err.find("Bottle"), std::string::npos) << "the game ran";
    }
    EXPECT_NE(Run("--help").out.find("\n  --version  "), std::string::npos);
}

TEST_F(Program, ABadScriptLineStopsTheRunBeforeItStartsNamingTheLine) {
    const std::string script = File("bad.txt", "# warm up\n0.5 tap btnshoot\n1 jump\n");
    const Outcome o = Run("--headless --script '" + script + "'");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(script + ":3: unknown action \"jump\""), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("Bottle"), std::string::npos) << "the game ran"; // nothing was played
}

TEST_F(Program, AHeadlessScriptRunEndsWhenTheScriptHasRunOut) {
    const std::string script = File("good.txt", "0.2 tap NoSuchButton\n0.5 back\n");
    // Neither --frames nor --seconds is given, so only the script's end can stop this run. The
    // missing button is reported with its script line but leaves the status at 0.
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
    for (const Case& c :
         {Case{"--autoplay --levels 9-3", "--levels needs"},
          Case{"--autoplay --levels 0-4", "--levels needs"},
          Case{"--autoplay --levels 16", "--levels needs"},
          Case{"--levels 1-3", "--levels is for --autoplay"},
          Case{"--autoplay --rounds 0", "--rounds needs"},
          Case{"--autoplay --rounds 1001", "--rounds needs"},
          Case{"--rounds 2", "--rounds is for --autoplay"},
          Case{"--autoplay --weapon 4", "--weapon needs"},
          Case{"--autoplay --level 3", "cannot take --level"},
          Case{"--autoplay --script x.txt", "cannot be combined"},
          Case{"--autoplay --pace slow", "--pace needs fast, typical, expert or idle"},
          Case{"--autoplay --pace", "--pace needs a value"},
          Case{"--autoplay --runs 0", "--runs needs"},
          Case{"--autoplay --runs 99999999999999999999", "--runs needs"},
          Case{"--autoplay --runs ' 3'", "--runs needs"},
          Case{"--pace human", "are for --autoplay"}, Case{"--runs 3", "are for --autoplay"}}) {
        SCOPED_TRACE(c.args);
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
}

TEST_F(Program, ThePilotReportsEachLevelOfARange) {
    const Outcome o = Run("--autoplay --levels 14-15 --weapon 3");
    EXPECT_EQ(o.status, 0) << o.out << Tail(o.err);
    // The range starts at its first number: the level before it must not be played on the way.
    EXPECT_EQ(o.out.find("level 13"), std::string::npos);
    EXPECT_NE(o.out.find("level 14: finished in "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("level 15: finished in "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("pilot: 2 of 2 levels finished\n"), std::string::npos) << o.out;
}

TEST_F(Program, RoundsPlayTheRangeOverAgainInOneRun) {
    const Outcome o = Run("--autoplay --levels 14-15 --rounds 3 --weapon 3");
    EXPECT_EQ(o.status, 0) << o.out << Tail(o.err);
    std::string order;
    // Collects the level numbers in the order they were reported. The order tells whole rounds (14
    // 15 14 15 14 15) from each level repeated in place (14 14 14 15 15 15), which the total of 6
    // alone would not.
    const std::regex line("level (\\d+): finished");
    for (auto it = std::sregex_iterator(o.out.begin(), o.out.end(), line);
         it != std::sregex_iterator(); ++it)
        order += (*it)[1].str() + " ";
    EXPECT_EQ(order, "14 15 14 15 14 15 ") << o.out;
    EXPECT_NE(o.out.find("pilot: 6 of 6 levels finished\n"), std::string::npos) << o.out;
    // The log's count must follow straight after the summary line, and three rounds in one process
    // must not log an error.
    EXPECT_NE(o.out.find("levels finished\nlog: 0 error lines, "), std::string::npos) << o.out;
}

// The frame-time line the desktop program and the page print alike: N frames of the level's
// settled scene at the frame's size and sample count, and the run ends after them.
TEST_F(Program, FrameTimesEndTheRunWithOneLine) {
    const Outcome o = Run("--level 2 --window 320x180 --samples 4 --frame-times 5",
                          "SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 timeout 120");
    ASSERT_EQ(o.status, 0) << Tail(o.err);
    const std::regex line("frame times: 5 frames of 320x180, 4 samples: median ([0-9.]+) ms, "
                          "fastest ([0-9.]+) ms, slowest ([0-9.]+) ms\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(o.out, m, line)) << o.out;
    const double median = std::stod(m[1]), fastest = std::stod(m[2]), slowest = std::stod(m[3]);
    EXPECT_GT(fastest, 0.0);
    EXPECT_LE(fastest, median);
    EXPECT_LE(median, slowest);
}

// One row of the table below. The status is checked for each row, the message only where it has
// text.
struct RunCase {
    const char* name;
    const char* before; // in front of the program: environment, time limit
    const char* args;
    int status;
    const char* message; // a fragment of the one line on standard error; "" when it runs
};

// Test listings show the case's name, not its bytes.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandLineCheck : public Program, public ::testing::WithParamInterface<RunCase> {};

TEST_P(CommandLineCheck, EndsWithTheDocumentedStatusAndOneLine) {
    const RunCase& c = GetParam();
    const Outcome o = Run(c.args, c.before);
    EXPECT_EQ(o.status, c.status) << Tail(o.err);
    if (*c.message) {
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        // Exactly one line break means that the message found above is all that was written: no
        // log lines before it and no second error after it.
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << "one line:\n" << o.err;
        EXPECT_EQ(o.err.find("Bottle"), std::string::npos) << "the game ran";
    }
}

// The names must be unique within the suite and hold only letters, digits and underscores, or the
// suite cannot be registered.
std::string CaseName(const ::testing::TestParamInfo<RunCase>& info) {
    return info.param.name;
}

const RunCase kRunCases[] = {
    {"FixedDtTooSmallToEverEnd", "", "--headless --fixed-dt 1e-300", 2, "--fixed-dt needs"},
    {"FixedDtZero", "", "--headless --fixed-dt 0", 2, "--fixed-dt needs"},
    {"FixedDtNegative", "", "--headless --fixed-dt -0.01", 2, "--fixed-dt needs"},
    {"FixedDtAboveOneSecond", "", "--headless --fixed-dt 1.01", 2, "--fixed-dt needs"},
    {"FixedDtNotANumber", "", "--headless --fixed-dt fast", 2, "--fixed-dt needs"},
    {"FixedDtInfinite", "", "--headless --fixed-dt inf", 2, "--fixed-dt needs"},
    {"FixedDtShortestFrame", "", "--headless --fixed-dt 0.0001 --frames 3", 0, ""},
    {"FixedDtLongestFrame", "", "--headless --fixed-dt 1 --seconds 3", 0, ""},
    {"AssetsGivenFolderMissing", "", "--headless --assets /nowhere", 3,
     "no asset folder at /nowhere (from --assets)"},
    {"AssetsGivenFileNotFolder", "", "--headless --assets /etc/hostname", 3,
     "no asset folder at /etc/hostname"},
    {"AssetsEnvironmentFolderMissing", "SHARDWICK_ASSETS=/nowhere", "--headless --frames 1", 3,
     "no asset folder at /nowhere (from SHARDWICK_ASSETS)"},
    {"AssetsOptionBeatsEnvironment", "SHARDWICK_ASSETS=/nowhere",
     "--headless --frames 1 --assets /nowhere/else", 3, "/nowhere/else (from --assets)"},
    {"SafeAreaWiderThanTheWindow", "", "--headless --safe-area 0,0,1281,720", 2,
     "does not lie inside the 1280x720 window"},
    {"SafeAreaAboveTheWindow", "", "--headless --safe-area 0,100,1280,700", 2,
     "does not lie inside"},
    {"SafeAreaOutsideASmallerWindow", "", "--headless --safe-area 0,0,1280,720 --window 800x600", 2,
     "does not lie inside the 800x600 window"},
    {"SafeAreaThreeNumbers", "", "--headless --safe-area 0,0,100", 2, "--safe-area needs"},
    {"SafeAreaNegative", "", "--headless --safe-area -1,0,100,100", 2, "--safe-area needs"},
    {"SafeAreaEmptyArea", "", "--headless --safe-area 0,0,0,100", 2, "--safe-area needs"},
    {"SafeAreaFractionOfAPixel", "", "--headless --safe-area 0.5,0,100,100", 2,
     "--safe-area needs"},
    {"SafeAreaWords", "", "--headless --safe-area left", 2, "--safe-area needs"},
    {"SafeAreaInsideTheWindow", "", "--headless --frames 2 --safe-area 40,0,1200,680", 0, ""},
    {"SafeAreaWholeSmallerWindowGivenAfter", "",
     "--headless --frames 2 --safe-area 0,0,800,600 --window 800x600", 0, ""},
    {"FrameTimesZero", "", "--frame-times 0", 2, "--frame-times needs"},
    {"FrameTimesWithoutAPicture", "", "--headless --frame-times 10", 2,
     "--frame-times times drawn frames"},
    {"FrameTimesOfThePilot", "", "--autoplay --frame-times 10", 2,
     "--frame-times times drawn frames"},
};

INSTANTIATE_TEST_SUITE_P(Checks, CommandLineCheck, ::testing::ValuesIn(kRunCases), CaseName);

TEST_F(Program, SecondsCountRunningTimeSoAPausedResultScreenStillEnds) {
    // Level 1 runs out of time well before 40 seconds; its result panel stops game time. The
    // script only starts the level: it would end the run when it runs out, but --seconds decides.
    const std::string script = File("start.txt", "0.2 tap btnStart\n");
    // The limit of 120 seconds is real time and stands in front of the program, so a run that
    // never ends fails here instead of hanging the whole suite.
    const Outcome o =
        Run("--headless --seconds 40 --level 1 --script '" + script + "'", "timeout 120");
    EXPECT_EQ(o.status, 0) << "124 is the time limit: the run did not end\n" << Tail(o.err);
    // The result line shows that the level was over, and game time stopped, before the run ended.
    EXPECT_NE(o.err.find("result: level 1, greeting \"\", result \"Time UP\""), std::string::npos)
        << Tail(o.err);
}

// A copy of the game's files whose gameplay scene leaves the shot counter's label out of the
// weapon: links to everything else.
std::string BrokenAssets(const testsupport::TempFolder& folder) {
    namespace fs = std::filesystem;
    const fs::path real = engine::AssetRoot();
    const fs::path copy = folder.MakeFolder("assets");
    // The scenes folder is not linked, since the files written below would then land in the real
    // folder through the link.
    for (const auto& entry : fs::directory_iterator(real))
        if (entry.path().filename() != "scenes")
            fs::create_directory_symlink(entry.path(), copy / entry.path().filename());
    for (const char* scene : {"mainmenu.scene.json", "gameplay.scene.json"}) {
        std::ifstream in(real / "scenes" / scene);
        nlohmann::json json = nlohmann::json::parse(in);
        // Walks the whole tree, as components sit at any depth under children. The object test
        // must come first because value() throws on anything but an object. The key is erased
        // before the loop over the members starts, so no iterator of that loop is made invalid. It
        // is a std::function because the lambda calls itself.
        std::function<void(nlohmann::json&)> drop = [&](nlohmann::json& node) {
            if (node.is_object() && node.value("type", "") == "PlayerTendency")
                node.erase("txtShootCount");
            if (node.is_structured())
                for (auto& child : node)
                    drop(child);
        };
        drop(json);
        folder.Write(std::string("assets/scenes/") + scene, json.dump());
    }
    return copy.string();
}

TEST_F(Program, ABrokenSceneIsFoundInTheLogFileAndPlaysOn) {
    const std::string assets = BrokenAssets(folder);
    const std::string log = (dir / "run.log").string();
    const Outcome o =
        Run("--headless --level 1 --seconds 2 --assets '" + assets + "' --log '" + log + "'");
    EXPECT_EQ(o.status, 0) << Tail(o.err);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // A debug line, so it reaches the log file but not standard error; the two checks below hold
    // both halves of that.
    const std::string line = "[weapon] debug: PlayerTendency::ShowBulletsLeft: no label\n";
    EXPECT_NE(text.str().find(line), std::string::npos) << Tail(text.str());
    EXPECT_EQ(o.err.find("debug:"), std::string::npos) << "standard error shows info and above";
}

// Each run has its own seed and a fresh game; the table counts the runs that finished a level.
TEST_F(Program, RunsReportEachLevelsWinsOverTheRuns) {
    // Run n takes the seed 40 + n - 1, so the third has 42, and the summary names the range 40-42.
    const Outcome o = Run("--autoplay --levels 1-2 --pace human --runs 3 --seed 40");
    EXPECT_EQ(o.status, 0) << o.out << Tail(o.err);
    for (const char* line :
         {"run 1 of 3 (seed 40)\n", "run 3 of 3 (seed 42)\n",
          "pilot, human pace: levels finished in 3 runs (seeds 40-42)\n",
          "level 1: 3 of 3 finished, shot in 0\n", "level 2: 3 of 3 finished, shot in 0\n"})
        EXPECT_NE(o.out.find(line), std::string::npos) << line << o.out;
    // A person takes about a second a bottle: six bottles are not broken in three seconds.
    const size_t first = o.out.find("level 1: finished in ");
    // Has to stop the test here: npos + 21 would wrap round to 20, and a number would be read from
    // an unrelated place.
    ASSERT_NE(first, std::string::npos);
    // 21 is the length of the text searched for, so the number starts right after it; stod stops
    // at the first character that is not part of it. The first match is the level as played in run
    // 1.
    EXPECT_GT(std::stod(o.out.substr(first + 21)), 4.5) << o.out;
}

// The typical pace plays through the same touch input at an ordinary player's two to three
// seconds a bottle, with the pistol and through a rifle's scope.
TEST_F(Program, TheTypicalPaceTakesTwoToThreeSecondsABottle) {
    for (const char* weapon : {"0", "3"}) {
        SCOPED_TRACE(weapon);
        const Outcome o =
            Run(std::string("--autoplay --levels 1 --pace typical --seed 3 --weapon ") + weapon);
        EXPECT_EQ(o.status, 0) << o.out << Tail(o.err);
        const size_t first = o.out.find("level 1: finished in ");
        ASSERT_NE(first, std::string::npos) << o.out;
        const double seconds = std::stod(o.out.substr(first + 21));
        EXPECT_GT(seconds, 6 * 1.8) << o.out;
        EXPECT_LT(seconds, 6 * 3.2) << o.out;
    }
}

} // namespace

// Hostile files handed to the program: each ends the run at once with its documented status and
// one line naming the file, or, for odd but harmless whitespace, runs normally.
TEST_F(Program, HostileFilesEndTheRunWithTheirStatusAndOneLine) {
    struct Case {
        const char* what;
        std::string args;
        int status;
        std::string line; // in standard error
    };
    const std::string folder = (dir / "scripts").string();
    std::filesystem::create_directories(folder);
    const std::string huge = File("huge.json", R"({"ads": {"latency_seconds": 1e400}})");
    const std::string deep = File("deep.json", "{\"ads\": " + std::string(100000, '[') + "}");
    std::string zeros; // the path down the nested arrays to where the 65th level begins
    for (int i = 0; i < 63; ++i)
        zeros += "/0";
    const std::string blank = File("blank.txt", "\v\n\f\n \v\f\t\r\n0.2\vback\f\n");
    const std::string fifo = (dir / "pipe").string(); // no writer: an open that waits never ends
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string large = File("large.txt", "");
    std::filesystem::resize_file(large, 5u << 20);
    const std::vector<Case> cases = {
        {"a folder as the script", "--headless --script '" + folder + "'", 2,
         "shardwick: cannot read script " + folder + ": it is a folder"},
        {"lines of vertical tabs and form feeds", "--headless --script '" + blank + "'", 0, ""},
        {"1e400 in the settings", "--headless --frames 2 --config '" + huge + "'", 3,
         "shardwick: settings file " + huge +
             ": /ads/latency_seconds: number overflow parsing '1e400'"},
        {"settings nested 100000 deep", "--headless --frames 2 --config '" + deep + "'", 3,
         "settings file " + deep + ": /ads" + zeros + ": nested deeper than 64 levels"},
        {"a folder as the settings", "--headless --frames 2 --config '" + folder + "'", 2,
         "settings file " + folder + ": cannot open: it is a folder"},
        {"a FIFO as the script", "--headless --script '" + fifo + "'", 2,
         "shardwick: cannot read script " + fifo + ": it is a FIFO"},
        {"a FIFO as the settings", "--headless --frames 2 --config '" + fifo + "'", 2,
         "settings file " + fifo + ": cannot open: it is a FIFO"},
        {"/dev/zero as the script", "--headless --script /dev/zero", 2,
         "shardwick: cannot read script /dev/zero: it is a device"},
        {"a 5 MiB script", "--headless --script '" + large + "'", 2,
         "shardwick: cannot read script " + large + ": it is larger than 4194304 bytes"},
        {"a 2 MiB settings file", "--headless --frames 2 --config '" + large + "'", 2,
         "settings file " + large + ": cannot open: it is larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.status, c.status) << Tail(o.err);
        EXPECT_NE(o.err.find(c.line), std::string::npos) << Tail(o.err);
    }
}

// --log takes a regular file or a new name in an existing folder. A FIFO (read by someone or
// not), a folder or a name in a missing folder is refused at once with one line and status 2;
// the time limit turns a wait on the FIFO into a failure instead of a hang.
TEST_F(Program, ALogThatIsNoFileIsRefusedWithoutWaiting) {
    const std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string folder = (dir / "logs").string();
    std::filesystem::create_directories(folder);
    const std::string missing = (dir / "none" / "log.txt").string();
    struct Case {
        const char* what;
        std::string log;
        bool reader; // someone holds the FIFO open for reading
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a FIFO no one reads", fifo, false, "it is a FIFO"},
        {"a FIFO someone reads", fifo, true, "it is a FIFO"},
        {"a folder", folder, false, "it is a folder"},
        {"a name in a missing folder", missing, false, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int reader = c.reader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        // KILL after TERM: a process held in open() by a FIFO sleeps through TERM.
        const Outcome o = Run("--headless --frames 5 --log '" + c.log + "'", "timeout -k 5 30");
        if (reader >= 0) ::close(reader);
        EXPECT_EQ(o.status, 2) << Tail(o.err);
        EXPECT_EQ(o.err, "shardwick: cannot open log file " + c.log + ": " + c.reason + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "none"));
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    // A file of the same name is emptied and takes the run's lines.
    const std::string file = File("log.txt", "an earlier run's lines\n");
    const Outcome o = Run("--headless --frames 5 --level 1 --log '" + file + "'", "timeout 60");
    EXPECT_EQ(o.status, 0) << Tail(o.err);
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    EXPECT_EQ(text.str().find("an earlier run"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("Bottle:"), std::string::npos) << text.str();
}

// The game's own files replaced by what is no file: a FIFO as the first scene, a folder as a
// sound, /dev/zero as a template. Each ends the run with status 3 and one line naming the file,
// without waiting on the FIFO or reading the device.
TEST_F(Program, TheGamesOwnFilesThatAreNoFilesEndTheRunWithStatus3) {
    const std::string assets = engine::AssetRoot();
    struct Case {
        const char* what;
        const char* file; // in the asset folder
        std::function<void(const std::string&)> make;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"a FIFO as the main menu scene", "scenes/mainmenu.scene.json",
         [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "it is a FIFO"},
        {"a folder as a sound", "sounds/button_click.wav",
         [](const std::string& p) { std::filesystem::create_directory(p); }, "it is a folder"},
        {"/dev/zero as a scene", "scenes/mainmenu.scene.json",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "it is a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path copy = dir / "assets";
        std::filesystem::remove_all(copy);
        std::filesystem::copy(assets, copy, std::filesystem::copy_options::recursive);
        const std::string file = (copy / c.file).string();
        std::filesystem::remove(file);
        c.make(file);
        const Outcome o =
            Run("--headless --frames 30 --assets '" + copy.string() + "'", "timeout 60");
        EXPECT_EQ(o.status, 3) << Tail(o.err);
        EXPECT_NE(o.err.find(file), std::string::npos) << Tail(o.err);
        EXPECT_NE(o.err.find(c.line), std::string::npos) << Tail(o.err);
    }
}

// Hostile preference files: the game starts and ends normally (status 0), says what it did in one
// line, and the player's progress (current level 7, highest level 9) is still there afterwards.
TEST_F(Program, HostilePreferenceFilesKeepTheProgress) {
    const std::string prefs = (dir / "prefs.json").string();
    const std::string progress =
        R"("com.game.shardwick.curr_level": 7, "com.game.shardwick.max_level": 9)";
    auto deep = [](size_t n) { return std::string(n, '[') + std::string(n, ']'); };
    struct Case {
        const char* what;
        std::string file;     // the preference file's bytes; empty: made by `make`
        const char* line;     // in standard error
        const char* keptText; // still in the file afterwards
    };
    const std::vector<Case> cases = {
        {"100k deep under an unknown member",
         R"({"version": 1, "junk": )" + deep(100000) + R"(, "int": {)" + progress +
             R"(}, "text": {}})",
         "member \"junk\" (unknown member)", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["},
        {"100k deep under int",
         R"({"version": 1, "int": {"deep": )" + deep(100000) + ", " + progress +
             R"(}, "text": {}})",
         "int \"deep\" (nested deeper than 64 levels)", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["},
        {"40k deep, 80 KB",
         R"({"version": 1, "int": {)" + progress + R"(}, "text": {}, "x": )" + deep(40000) + "}",
         "member \"x\" (unknown member)", "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"},
        {"one value 1e400",
         R"({"version": 1, "int": {"com.game.shardwick.hsl": 1e400, )" + progress +
             R"(}, "text": {}})",
         "int \"com.game.shardwick.hsl\" (number overflow parsing '1e400')", "1e400"},
        {"a level written as 7.0",
         R"({"version": 1, "int": {"com.game.shardwick.curr_level": 7.0, )"
         R"("com.game.shardwick.max_level": 9e0}, "text": {}})",
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        File("prefs.json", c.file);
        const Outcome o = Run("--headless --frames 30");
        EXPECT_EQ(o.status, 0) << Tail(o.err);
        EXPECT_NE(o.err.find(c.line), std::string::npos) << Tail(o.err);
        EXPECT_EQ(o.err.find("starts empty"), std::string::npos) << Tail(o.err);

        engine::PrefStore after(prefs);
        after.Load();
        EXPECT_EQ(after.GetInt("com.game.shardwick.curr_level"), 7);
        EXPECT_EQ(after.GetInt("com.game.shardwick.max_level"), 9);
        EXPECT_TRUE(std::filesystem::is_regular_file(prefs));
        std::ifstream in(prefs);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_NE(bytes.str().find(c.keptText), std::string::npos);
        EXPECT_LE(bytes.str().size(), c.file.size() + 200)
            << "the file only grows by what the game seeds";
    }
}

// A preference file named on the command line that is no store (a device, a FIFO, a folder, a
// link, someone's text file, a name below a file) is refused before anything runs: one line,
// status 2, and nothing beside it renamed, replaced or written.
TEST_F(Program, GivenPreferenceFileThatIsNoStoreIsRefusedAndLeftAlone) {
    struct Case {
        const char* what;
        std::function<std::string()> make; // makes the file, returns the --prefs value
        const char* line;
    };
    const std::string notes = "shopping: bread, milk\n";
    const std::vector<Case> cases = {
        {"a FIFO",
         [&] {
             const std::string p = (dir / "fifo").string();
             EXPECT_EQ(::mkfifo(p.c_str(), 0644), 0);
             return p;
         },
         "is a FIFO, not a preference file"},
        {"a link to /dev/zero",
         [&] {
             std::filesystem::create_symlink("/dev/zero", dir / "zero");
             return (dir / "zero").string();
         },
         "is a symbolic link, not a preference file"},
        {"a folder",
         [&] {
             std::filesystem::create_directories(dir / "saves");
             return (dir / "saves").string();
         },
         "is a folder, not a preference file"},
        {"a text file", [&] { return File("notes.txt", notes); },
         "is not a preference file (it does not hold a JSON object)"},
        {"a name below a text file",
         [&] {
             File("none", notes);
             return (dir / "none" / "saves" / "prefs.json").string();
         },
         "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string given = c.make();
        std::vector<std::string> before;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            before.push_back(e.path().filename().string());
        const Outcome o = Run("--headless --frames 5 --prefs '" + given + "'");
        EXPECT_EQ(o.status, 2) << Tail(o.err);
        EXPECT_NE(o.err.find(c.line), std::string::npos) << Tail(o.err);
        std::vector<std::string> after;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename() != "stderr.txt") after.push_back(e.path().filename().string());
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << "nothing renamed or written beside it";
    }
    // Someone's text file keeps its bytes.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string text = File("notes.txt", notes);
    EXPECT_EQ(Run("--headless --frames 5 --prefs '" + text + "'").status, 2);
    std::stringstream kept;
    kept << std::ifstream(text).rdbuf();
    EXPECT_EQ(kept.str(), notes);
}
