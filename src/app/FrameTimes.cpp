/*
 * Collects frame durations from one scene once it has settled, then reports their median and
 * extremes. Timing restarts the wait and drops the samples when the scene changes; Add stores
 * times until there are count_ of them, after which neither method alters the samples.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cstdio>

namespace app {

bool FrameTimes::Timing(const std::string& scene, double now) {
    if (done_) return false;
    if (scene_ != scene) {
        scene_ = scene;
        settled_ = 0;
        since_ = now;
        times_.clear();
    }
    // Both the frame count and the elapsed time must be reached before timing starts.
    if (settled_ < kSettleFrames || now - since_ < kSettleSeconds) {
        ++settled_;
        return false;
    }
    return true;
}

bool FrameTimes::Add(double seconds) {
    if (done_) return true;
    times_.push_back(seconds);
    done_ = static_cast<int>(times_.size()) >= count_;
    return done_;
}

std::string FrameTimes::Summary(int width, int height, int samples) const {
    if (times_.empty()) return "frame times: none";
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // An even count averages the middle pair: 10, 12, 14 and 40 ms give 13.
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    char text[160];
    std::snprintf(text, sizeof text,
                  "frame times: %zu frames of %dx%d, %d samples: median %.2f ms, fastest %.2f "
                  "ms, slowest %.2f ms",
                  n, width, height, samples, median * 1e3, sorted.front() * 1e3,
                  sorted.back() * 1e3);
    return text;
}

} // namespace app
