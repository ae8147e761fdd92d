// FrameTimes: --frame-times N, the time of N frames of a settled scene, taken the same way by
// every build (the desktop program, offscreen or in a window, and the page): each frame from
// its start to the end of its drawing (a pixel of it read back), once the scene the run is in has
// been up for kSettleSeconds of running time and kSettleFrames frames (a slow renderer's longer
// frames reach the same moment of the scene in fewer of them). A scene change during the window
// starts the settling again. At the end, one line on standard output (the console on the web):
//   frame times: N frames of WxH, S samples: median M ms, fastest A ms, slowest B ms
// Depends on: nothing of the engine (the loop that uses it reads the clock and the scene).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

class FrameTimes {
public:
    static constexpr int kSettleFrames = 30;
    static constexpr double kSettleSeconds = 3.0;
    explicit FrameTimes(int count) : count_(count) {}

    // Whether the frame about to run is timed, given the active scene's name and the running
    // time (unscaled seconds).
    bool Timing(const std::string& scene, double now);
    // The timed frame's length; true once the last one of the window was given.
    bool Add(double seconds);
    bool done() const { return done_; }

    // The line above (without a newline) for a frame of width x height at `samples`.
    std::string Summary(int width, int height, int samples) const;

private:
    int count_;
    std::optional<std::string> scene_;
    int settled_ = 0;
    double since_ = 0;
    std::vector<double> times_;
    bool done_ = false;
};

} // namespace app
