// The shardwick program ($SHARDWICK_BIN) as a process: headless runs that repeat byte for byte
// however busy the machine is, --window for headless runs, the quiet terminal and --verbose, and
// the stop signals.
#include "app/SceneLookup.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PrefStore.h"
#include "support/Harness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Finished {
    int status = -1; // exit status; -1 when it did not exit by itself
    int signal = 0;  // the signal that ended it, if one did
    double seconds = 0.0;
    std::string out, err;
};

class Process : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("SHARDWICK_BIN");
        if (!bin || !*bin) GTEST_SKIP() << "SHARDWICK_BIN is not set";
        binary_ = bin;
    }

    // Starts the program with these arguments (its own preference file, output into files).
    pid_t Start(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
        args.insert(args.begin(), {binary_, "--prefs", prefs()});
        const std::string out = folder_ / "stdout.txt", err = folder_ / "stderr.txt";
        // Everything the child needs is made before the fork: it only opens, duplicates and
        // executes.
        std::vector<std::string> vars = env;
        std::vector<char*> argv, envp;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& kv : vars) // in front: the first of a name is the one read
            envp.push_back(kv.data());
        for (char** e = environ; *e; ++e)
            envp.push_back(*e);
        envp.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(o, 1);
            ::dup2(e, 2);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        started_ = Clock::now();
        return pid;
    }

    // Waits for the process, at most `limit` seconds (then it is killed).
    Finished Wait(pid_t pid, double limit) {
        Finished f;
        int raw = 0;
        const auto end = Clock::now() + std::chrono::duration<double>(limit);
        while (::waitpid(pid, &raw, WNOHANG) == 0) {
            if (Clock::now() > end) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &raw, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        f.seconds = std::chrono::duration<double>(Clock::now() - started_).count();
        if (WIFEXITED(raw)) f.status = WEXITSTATUS(raw);
        if (WIFSIGNALED(raw)) f.signal = WTERMSIG(raw);
        f.out = Read(folder_ / "stdout.txt");
        f.err = Read(folder_ / "stderr.txt");
        return f;
    }

    Finished Run(const std::vector<std::string>& args, double limit = 600.0) {
        return Wait(Start(args), limit);
    }

    std::string prefs() const { return folder_ / "prefs.json"; }
    std::string Path(const char* name) const { return folder_ / name; }
    std::string File(const char* name, const std::string& text) {
        return folder_.Write(name, text);
    }

    std::string binary_;
    testsupport::TempFolder folder_{"shardwick-process"};
    Clock::time_point started_;
};

// Spinning threads beside the run (as many as the cores, at most 4), for as long as it lives.
class BusyMachine {
public:
    BusyMachine() {
        const unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
        for (unsigned i = 0; i < n; ++i)
            threads_.emplace_back([this] {
                volatile double x = 1.0;
                while (!stop_)
                    x = x * 1.0000001 + 0.5;
            });
    }
    ~BusyMachine() {
        stop_ = true;
        for (std::thread& t : threads_)
            t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

TEST_F(Process, TheSameSeedPlaysTheSameTableOnABusyMachine) {
    const std::vector<std::string> args = {"--autoplay", "--levels", "1-2",    "--pace", "human",
                                           "--runs",     "2",        "--seed", "7"};
    // Each from a fresh preference file, as the first run left it would change the second.
    std::filesystem::remove(prefs());
    const Finished quiet = Run(args);
    ASSERT_EQ(quiet.signal, 0);
    ASSERT_NE(quiet.out.find("level 2: "), std::string::npos) << quiet.out << quiet.err;
    Finished busy;
    {
        BusyMachine machine;
        std::filesystem::remove(prefs());
        busy = Run(args);
    }
    EXPECT_EQ(busy.status, quiet.status);
    EXPECT_EQ(busy.out, quiet.out) << "quiet:\n" << quiet.out << "busy:\n" << busy.out;
    EXPECT_EQ(busy.err, quiet.err);
}

// The README's example, played as written: through level selection without --realtime.
TEST_F(Process, AHeadlessScriptThroughLevelSelectionNeedsNoRealtime) {
    const std::string script = File("menus.txt", "5.2  tap btnAdClose\n"
                                                 "5.5  tap btnPlay\n"
                                                 "6    tap btnSelect\n"
                                                 "6.2  tap btnAdClose\n"
                                                 "6.5  tap btnLevel1\n"
                                                 "8    tap btnStart\n"
                                                 "8.5  drag 640 500 900 500 0.3\n"
                                                 "10   quit\n");
    const std::string log = Path("run.log");
    const Finished f = Run({"--headless", "--script", script, "--log", log});
    EXPECT_EQ(f.status, 0) << f.err;
    EXPECT_EQ(f.err.find("no active button"), std::string::npos) << f.err;
    EXPECT_NE(Read(log).find("Bottle:::::::"), std::string::npos) << "level 1 was not reached";
}

// --window sizes the screen of a headless run: a tap by position at the centre of 4:3's EXIT
// opens the exit dialog there, whose QUIT then ends the run.
TEST_F(Process, WindowSetsTheScreenOfAHeadlessRun) {
    glm::vec2 exit{};
    {
        testsupport::TempFolder store{"shardwick-window"};
        engine::Prefs::Open(store / "prefs.json");
        testsupport::Harness h;
        engine::Screen::SetSize(1024, 768);
        ASSERT_TRUE(h.LoadScene("Mainmenu"));
        h.Step();
        const engine::Button* button = app::FindActiveButton(h.world(), "btnExit");
        ASSERT_NE(button, nullptr);
        exit = app::CentreOf(*button);
    }
    const std::string at = std::to_string(exit.x) + " " + std::to_string(exit.y);
    const std::string script =
        File("exit.txt", "5.2 tap btnAdClose\n6 drag " + at + " " + at + " 0.05\n7 tap btnQuit\n");
    const std::string log = Path("run.log");
    const Finished f = Run({"--headless", "--window", "1024x768", "--script", script, "--log", log,
                            "--seconds", "20"});
    EXPECT_EQ(f.status, 0) << f.err;
    EXPECT_NE(Read(log).find("I Quite"), std::string::npos) << f.err;
    EXPECT_LT(f.seconds, 15.0);
}

TEST_F(Process, TheTerminalShowsWarningsAndResultsAndTheLogKeepsTheGamesLines) {
    const std::string log = Path("run.log");
    // Offline from the main menu (the catalogue fails) to level 1, left to run out of time: the
    // game's own lines, the catalogue's failure and the result line.
    const std::string script = File("level1.txt", "5.2 tap btnAdClose\n5.5 tap btnLevels\n"
                                                  "6 tap btnLevel1\n8 tap btnStart\n");
    const std::vector<std::string> args = {"--headless", "--script", script, "--seconds",
                                           "90",         "--log",    log};
    const Finished quiet = Run(args);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    const std::string kept = Read(log);
    for (const char* line : {"Bottle:::::::", "From Json Read2.. No Internet", "JSON "}) {
        SCOPED_TRACE(line);
        EXPECT_NE(kept.find(line), std::string::npos) << kept;
        EXPECT_EQ(quiet.err.find(line), std::string::npos) << quiet.err;
    }
    EXPECT_NE(quiet.err.find("result: level 1, greeting \"\", result \"Time UP\""),
              std::string::npos)
        << quiet.err;
    EXPECT_NE(quiet.err.find("[net] POST"), std::string::npos) << "warnings stay" << quiet.err;

    std::vector<std::string> verbose = args;
    verbose.push_back("--verbose");
    const Finished loud = Run(verbose);
    ASSERT_EQ(loud.status, 0);
    EXPECT_NE(loud.err.find("Bottle:::::::"), std::string::npos) << loud.err;
    EXPECT_NE(loud.err.find("From Json Read2.. No Internet"), std::string::npos) << loud.err;
    EXPECT_NE(loud.err.find("result: level 1"), std::string::npos);
    EXPECT_EQ(loud.err.find("debug:"), std::string::npos);
}

// SIGTERM and SIGINT end the game after the frame that is being drawn, with status 0 and the
// progress kept:
// a rendering run (offscreen) and a headless one kept to the clock. The rendering run has been on
// the main menu long enough for the interstitial and the banner to show.
TEST_F(Process, StopSignalsEndTheGameAtOnceWithStatusZero) {
    struct Case {
        const char* what;
        int signal;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"SIGTERM, rendering", SIGTERM, {"--level", "2", "--seconds", "300"}},
        {"SIGINT, rendering", SIGINT, {"--seconds", "300"}},
        {"SIGTERM, headless", SIGTERM, {"--headless", "--realtime", "--seconds", "300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(prefs());
        std::vector<std::string> args = c.args;
        const std::string log = Path("run.log");
        args.insert(args.end(), {"--log", log});
        // Leak checking at the exit of a sanitized build would take seconds over the drivers.
        const pid_t pid = Start(
            args, {"SDL_VIDEODRIVER=offscreen", "LP_NUM_THREADS=2", "ASAN_OPTIONS=detect_leaks=0"});
        // Running: its first frames are through once the game start has stored the progress.
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (Read(prefs()).find("curr_level") == std::string::npos && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::seconds(8));
        const auto sent = Clock::now();
        ASSERT_EQ(::kill(pid, c.signal), 0);
        const Finished f = Wait(pid, 60.0);
        const double took = std::chrono::duration<double>(Clock::now() - sent).count();
        EXPECT_EQ(f.signal, 0);
        EXPECT_EQ(f.status, 0) << f.err;
        EXPECT_LT(took, 20.0) << "a frame and the exit, on a busy machine";
        EXPECT_NE(Read(prefs()).find("curr_level"), std::string::npos);
    }
}

} // namespace
