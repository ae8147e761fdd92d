// Options: the shardwick command line.
// Depends on: nothing but the standard library.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    std::optional<long long> frames;   // stop after this many frames
    std::optional<double> seconds;     // stop once game time reaches this
    double fixedDt = 1.0 / 60.0;       // seconds per frame in headless runs
    bool realtime = false;             // pace headless frames to the wall clock
    std::string prefsFile;             // empty: the default location
    std::string configFile;            // settings overrides
    std::string logFile;
    std::optional<unsigned> seed;
    int windowWidth = 1280;            // --window WxH: the window, or the offscreen frame
    int windowHeight = 720;
    bool fullscreen = false;
    std::string screenshotDir;         // --screenshot DIR: frames are saved here
    std::vector<double> shotAt;        // --shot-at: seconds of running time of the saved frames
    bool exitAfterFirstFrame = false;  // end the process once the first frame is shown (start-up timing)
    std::optional<int> level;          // --level N: go straight to level N (1..kLastLevel)
    std::string scriptFile;            // --script FILE: timed input (see InputScript.h)
    bool autoplay = false;             // --autoplay: the pilot plays (headless)
    int firstLevel = 1;                // --levels A-B: the levels the pilot plays
    int lastLevel = 15;                // kLastLevel
    bool levelsGiven = false;
    std::optional<int> weapon;         // --weapon N: 0 pistol, 1..3 rifles
    // The pilot's pace and repeats (see ParsePaceOption).
    std::string pace = "fast";         // --pace fast|human|idle
    int runs = 1;                      // --runs K: seeds --seed, --seed + 1, ...
};

// The game's last level (PPs::TOTAL_LEVEL; LevelShortcut.cpp checks that they agree).
constexpr int kLastLevel = 15;

struct ParseResult {
    Options options;
    std::string error; // empty when the command line was good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
// --pace NAME and --runs K at args[i], with their value at args[i + 1]: false when args[i] is
// neither; on a bad value `error` says why. i is left on the value.
bool ParsePaceOption(const std::vector<std::string>& args, size_t& i, Options& o, std::string& error);
std::string Usage();

} // namespace app
