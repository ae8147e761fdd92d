#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {

bool ParseInteger(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// "1280x720": both sides from 1 to 16384 pixels.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!ParseInteger(text.substr(0, x), w) || !ParseInteger(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// "0.5,2,10": seconds, none negative; kept in rising order.
bool ParseShotTimes(const std::string& text, std::vector<double>& out) {
    std::vector<double> times;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        double t = 0;
        if (!ParseNumber(text.substr(start, comma - start), t) || t < 0) return false;
        times.push_back(t);
        start = comma + 1;
    }
    std::sort(times.begin(), times.end());
    out = std::move(times);
    return true;
}

// "3-7" or "4": levels from 1 to kLastLevel, the first not above the last.
bool ParseLevelRange(const std::string& text, int& first, int& last) {
    const size_t dash = text.find('-');
    long long a = 0, b = 0;
    if (dash == std::string::npos) {
        if (!ParseInteger(text, a)) return false;
        b = a;
    } else if (!ParseInteger(text.substr(0, dash), a) || !ParseInteger(text.substr(dash + 1), b)) {
        return false;
    }
    if (a < 1 || b > kLastLevel || a > b) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

} // namespace

std::string Usage() {
    return "Usage: shardwick [options]\n"
           "  --help             show this help and exit\n"
           "  --headless         run without a window or rendering\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop once S seconds of game time have passed\n"
           "  --fixed-dt S       seconds per frame of a headless run (default 1/60)\n"
           "  --realtime         pace a headless run to the wall clock\n"
           "  --prefs FILE       preference file (default $XDG_DATA_HOME/shardwick/prefs.json)\n"
           "  --config FILE      settings that override assets/settings.default.json\n"
           "  --log FILE         also write the diagnostic log to FILE\n"
           "  --seed N           seed the random numbers\n"
           "  --window WxH       window size in pixels (default 1280x720); also the size of\n"
           "                     offscreen frames\n"
           "  --fullscreen       start in fullscreen (F11 toggles it while playing)\n"
           "  --screenshot DIR   save frames as PNG files DIR/shot-<seconds>.png (made if\n"
           "                     missing); renders offscreen with --headless or without a\n"
           "                     display, at --fixed-dt per frame; F12 saves one into DIR\n"
           "  --shot-at S[,S...] the frames to save, by seconds of running time (default:\n"
           "                     the last frame with --frames or --seconds, else the first);\n"
           "                     the run ends after the last one unless --frames or --seconds\n"
           "                     says otherwise\n"
           "  --level N          start level N (1 to 15) at once: the game starts in the main\n"
           "                     menu as usual, then N becomes the current level and is played\n"
           "  --script FILE      play timed input from FILE: \"SECONDS ACTION\" per line, the\n"
           "                     actions tap NAME, drag X0 Y0 X1 Y1 SECONDS, back, aim-tag TAG,\n"
           "                     fire, quit (see the README, \"Input scripts\")\n"
           "  --autoplay         the pilot plays the levels through touch input and reports\n"
           "                     each outcome; headless; exit status 0 only if all finished\n"
           "  --levels A-B       the levels the pilot plays (default 1-15; one level: N)\n"
           "  --weapon N         play with weapon N: 0 pistol, 1..3 rifles with 2x, 4x, 8x zoom\n"
           "  --pace P           how the pilot aims: fast (default) aims exactly and fires at\n"
           "                     once; human takes 0.8-1.2 s a target and aims a little off\n"
           "                     (see the README, \"The pilot\"); idle never fires\n"
           "  --runs K           the pilot plays K runs, seeds --seed (default 1) upwards, and\n"
           "                     reports per level the runs that finished it and those in\n"
           "                     which a gunman shot the player\n"
           "  --exit-after-first-frame  end the process as soon as the first frame is shown\n"
           "                     (for timing the start-up; nothing is torn down)\n"
           "While playing: mouse drag = finger, click = tap, Escape = back key,\n"
           "F11 = fullscreen, F12 = screenshot (into --screenshot DIR or the working folder).\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (ParsePaceOption(args, i, o, r.error)) {
            if (!r.error.empty()) return r;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            long long n = 0;
            if (!ParseInteger(v, n) || n < 0) return r.error = "--frames needs a whole number, got \"" + v + "\"", r;
            o.frames = n;
        } else if (a == "--seconds") {
            if (!value(v)) return r;
            double s = 0;
            if (!ParseNumber(v, s) || s < 0) return r.error = "--seconds needs a number of seconds, got \"" + v + "\"", r;
            o.seconds = s;
        } else if (a == "--fixed-dt") {
            if (!value(v)) return r;
            double s = 0;
            if (!ParseNumber(v, s) || s <= 0 || s > 1) return r.error = "--fixed-dt needs seconds between 0 and 1, got \"" + v + "\"", r;
            o.fixedDt = s;
        } else if (a == "--prefs") {
            if (!value(o.prefsFile)) return r;
        } else if (a == "--config") {
            if (!value(o.configFile)) return r;
        } else if (a == "--log") {
            if (!value(o.logFile)) return r;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            long long n = 0;
            if (!ParseInteger(v, n) || n < 0 || n > 0xffffffffLL) return r.error = "--seed needs a whole number, got \"" + v + "\"", r;
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--window") {
            if (!value(v)) return r;
            if (!ParseWindowSize(v, o.windowWidth, o.windowHeight))
                return r.error = "--window needs a size WIDTHxHEIGHT such as 1280x720, got \"" + v + "\"", r;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--exit-after-first-frame") {
            o.exitAfterFirstFrame = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotDir)) return r;
            if (o.screenshotDir.empty()) return r.error = "--screenshot needs a folder", r;
        } else if (a == "--shot-at") {
            if (!value(v)) return r;
            if (!ParseShotTimes(v, o.shotAt))
                return r.error = "--shot-at needs seconds separated by commas, such as 0.5,2, got \"" + v + "\"", r;
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return r;
            if (o.scriptFile.empty()) return r.error = "--script needs a file", r;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--levels") {
            if (!value(v)) return r;
            if (!ParseLevelRange(v, o.firstLevel, o.lastLevel))
                return r.error = "--levels needs levels A-B from 1 to " + std::to_string(kLastLevel) + " with A <= B, or one level, got \"" + v + "\"", r;
            o.levelsGiven = true;
        } else if (a == "--weapon") {
            if (!value(v)) return r;
            long long n = 0;
            if (!ParseInteger(v, n) || n < 0 || n > 3)
                return r.error = "--weapon needs a weapon from 0 (pistol) to 3, got \"" + v + "\"", r;
            o.weapon = static_cast<int>(n);
        } else if (a == "--level") {
            if (!value(v)) return r;
            long long n = 0;
            if (!ParseInteger(v, n) || n < 1 || n > kLastLevel)
                return r.error = "--level needs a level from 1 to " + std::to_string(kLastLevel) + ", got \"" + v + "\"", r;
            o.level = static_cast<int>(n);
        } else {
            r.error = "unknown option \"" + a + "\"";
            return r;
        }
    }
    if (o.levelsGiven && !o.autoplay) return r.error = "--levels is for --autoplay", r;
    if (o.autoplay && o.level) return r.error = "--autoplay plays --levels; it cannot take --level", r;
    if (o.autoplay && !o.scriptFile.empty()) return r.error = "--autoplay and --script cannot be combined", r;
    if ((o.pace != "fast" || o.runs != 1) && !o.autoplay) return r.error = "--pace and --runs are for --autoplay", r;
    if (o.autoplay) o.headless = true;
    return r;
}

bool ParsePaceOption(const std::vector<std::string>& args, size_t& i, Options& o, std::string& error) {
    const std::string& a = args[i];
    if (a != "--pace" && a != "--runs") return false;
    if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return true;
    }
    const std::string& v = args[++i];
    if (a == "--pace") {
        if (v != "fast" && v != "human" && v != "idle")
            error = "--pace needs fast, human or idle, got \"" + v + "\"";
        o.pace = v;
        return true;
    }
    long long n = 0;
    if (!ParseInteger(v, n) || n < 1 || n > 10000)
        error = "--runs needs a whole number from 1 to 10000, got \"" + v + "\"";
    else
        o.runs = static_cast<int>(n);
    return true;
}

} // namespace app
