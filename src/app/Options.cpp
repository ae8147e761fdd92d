#include "app/Options.h"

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
           "  --seed N           seed the random numbers\n";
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
        if (a == "--help" || a == "-h") {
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
        } else {
            r.error = "unknown option \"" + a + "\"";
            return r;
        }
    }
    return r;
}

} // namespace app
