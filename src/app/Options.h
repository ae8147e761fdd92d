// Options: the shardwick command line.
// Depends on: CLI11 (in Options.cpp), PPs (the number of levels), the weapon table (in
// Options.cpp).
#pragma once

#include "progress/PPs.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

// --safe-area: pixels, origin at the lower left corner of the window.
struct SafeArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// --fixed-dt's range: shorter frames never end a run, longer ones are not a frame loop.
constexpr double kMinFixedDt = 1e-4;
constexpr double kMaxFixedDt = 1.0;

struct Options {
    bool help = false;
    bool version = false; // --version: print "shardwick VERSION" and exit
    bool headless = false;
    std::optional<long long> frames; // stop after this many frames
    std::optional<double> seconds;   // stop once running time (unscaled) reaches this
    double fixedDt = 1.0 / 60.0;     // seconds per frame in headless runs
    bool realtime = false;           // pace headless frames to the wall clock
    bool slowmo = false;             // --slowmo: the last shot's slow motion in headless runs too
    std::string prefsFile;           // empty: the default location
    std::string configFile;          // settings overrides
    std::string logFile;
    bool verbose = false;  // standard error shows the game's own diagnostic lines too
    std::string assetsDir; // --assets DIR: the game's files (else found at run time)
    std::optional<unsigned> seed;
    int windowWidth = 1280; // --window WxH: the window, or the offscreen frame
    int windowHeight = 720;
    bool fullscreen = false;
    int samples = 4; // --samples N: samples per pixel, window and offscreen frames alike
    std::optional<SafeArea> safeArea; // --safe-area X,Y,W,H
    std::string screenshotDir;        // --screenshot DIR: frames are saved here
    std::vector<double> shotAt;       // --shot-at: seconds of running time of the saved frames
    bool exitAfterFirstFrame =
        false; // end the process once the first frame is shown (start-up timing)
    std::optional<int> frameTimes; // --frame-times N: time N frames of a settled scene, then end
    std::optional<int> level;      // --level N: go straight to level N (1..kLastLevel)
    std::string scriptFile;        // --script FILE: timed input (see InputScript.h)
    bool autoplay = false;         // --autoplay: the pilot plays (headless)
    int firstLevel = 1;            // --levels A-B: the levels the pilot plays
    int lastLevel = game::PPs::TOTAL_LEVEL;
    bool levelsGiven = false;
    int rounds = 1;            // --rounds N: the pilot plays the range N times over
    std::optional<int> weapon; // --weapon N: 0 pistol, 1..3 rifles
    // The pilot's pace and repeats.
    std::string pace = "fast"; // --pace fast|typical|expert|human|idle
    int runs = 1;              // --runs K: seeds --seed, --seed + 1, ...
};

// The game's last level (LevelShortcut.cpp checks that it is the one --level starts).
constexpr int kLastLevel = game::PPs::TOTAL_LEVEL;

struct ParseResult {
    Options options;
    std::string error; // empty when the command line was good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

} // namespace app
