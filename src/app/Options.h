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
};

struct ParseResult {
    Options options;
    std::string error; // empty when the command line was good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

} // namespace app
