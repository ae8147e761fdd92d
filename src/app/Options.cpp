/*
 * Reads the command line into Options and prints the help, both from one table of declarations.
 * Each entry carries its help text and a callback that writes straight into the Options passed to
 * Declarations, so that object must outlive the table and its copies. ParseOptions registers the
 * entries with CLI11, lets the parse run the callbacks, and then checks rules that span several
 * options. The small parsers at the top return false on bad text, which becomes a one-line message
 * in ParseResult::error; an empty error means success.
 */
#include "app/Options.h"

#include "weapon/Weapons.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

namespace app {
namespace {

// --weapon counts as the weapon table does.
constexpr int kLastWeapon = game::kWeaponCount - 1;

// tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes, hence
// the cast to unsigned char first.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// --weapon's help, from the weapon table: "0 pistol, 1..3 rifles with 2x, 4x, 8x zoom" (the
// weapons without a scope by name, then the range of those with one and their zooms).
std::string WeaponsHelp() {
    std::string text;
    // -1 means no scoped weapon seen yet; the second half of the text is left out if it stays so.
    int firstScoped = -1, lastScoped = -1;
    std::string zooms;
    for (int n = 0; n < game::kWeaponCount; ++n) {
        const game::Weapon& weapon = game::kWeapons[n];
        if (!weapon.hasScope()) {
            text += (text.empty() ? "" : ", ") + std::to_string(n) + " " + Lower(weapon.name);
            continue;
        }
        // Only the first and last scoped numbers are kept, so the "1..3" form is right as long as
        // the scoped weapons stand next to each other in the table. Keep them together when adding
        // one.
        if (firstScoped < 0) firstScoped = n;
        lastScoped = n;
        zooms += (zooms.empty() ? "" : ", ") + std::string(weapon.zoomName ? weapon.zoomName : "?");
    }
    if (firstScoped >= 0) {
        text += text.empty() ? "" : ", ";
        text += firstScoped == lastScoped ? std::to_string(firstScoped) + " rifle with "
                                          : std::to_string(firstScoped) + ".." +
                                                std::to_string(lastScoped) + " rifles with ";
        text += zooms + " zoom";
    }
    return text;
}

// from_chars takes no leading space and no plus sign, and reports a number too large for long long
// as an error. Requiring ptr == end refuses trailing text: "12x" stops at the "x". Empty text
// fails too.
bool ParseInteger(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // Overflow comes back from strtod as infinity, so isfinite refuses it along with typed "inf"
    // and "nan". The pointer comparison refuses anything left over after the number.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// A whole number from `min` to `max`.
bool ParseIntegerIn(const std::string& text, long long min, long long max, long long& out) {
    // The order matters: out is compared with the limits only once ParseInteger has succeeded in
    // setting it.
    return ParseInteger(text, out) && out >= min && out <= max;
}

// Numbers separated by commas ("0.5,2,10"); at least one.
bool ParseNumberList(const std::string& text, std::vector<double>& out) {
    std::vector<double> numbers;
    size_t start = 0;
    // For "0.5,2,10" the pieces start at 0, 4 and 6; the last has no comma, so min gives the size
    // 8 and start becomes 9, which ends the loop. With "1," start equals the size, one more turn
    // reads an empty piece and the list is refused. Empty text fails the same way.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        double n = 0;
        if (!ParseNumber(text.substr(start, comma - start), n)) return false;
        numbers.push_back(n);
        start = comma + 1;
    }
    // Written only after every piece has parsed, so a bad list leaves the caller's numbers as they
    // were.
    out = std::move(numbers);
    return true;
}

// "1280x720": both sides from 1 to 16384 pixels.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first "x" only. In "1280x720x2" the second part is "720x2", which is not a
    // whole number, so the text is refused.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!ParseIntegerIn(text.substr(0, x), 1, 16384, w) ||
        !ParseIntegerIn(text.substr(x + 1), 1, 16384, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// "0.5,2,10": seconds, none negative; kept in rising order.
bool ParseShotTimes(const std::string& text, std::vector<double>& out) {
    std::vector<double> times;
    if (!ParseNumberList(text, times)) return false;
    // Checked before sorting and storing, so one negative time refuses the whole list. Repeated
    // times are kept.
    if (std::any_of(times.begin(), times.end(), [](double t) { return t < 0; })) return false;
    std::sort(times.begin(), times.end());
    out = std::move(times);
    return true;
}

// "3-7" or "4": levels from 1 to kLastLevel, the first not above the last.
bool ParseLevelRange(const std::string& text, int& first, int& last) {
    // A leading dash is taken as the separator: "-3" splits into an empty first part and "3", and
    // fails. A single number such as "4" becomes the range 4 to 4.
    const size_t dash = text.find('-');
    long long a = 0, b = 0;
    if (dash == std::string::npos) {
        if (!ParseInteger(text, a)) return false;
        b = a;
    } else if (!ParseInteger(text.substr(0, dash), a) || !ParseInteger(text.substr(dash + 1), b)) {
        return false;
    }
    // Together the three tests put both ends in 1 to kLastLevel, although each end is compared
    // with only one limit. The casts below therefore cannot overflow.
    if (a < 1 || b > kLastLevel || a > b) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

// "X,Y,W,H": whole pixels, none negative, width and height above 0.
bool ParseSafeArea(const std::string& text, SafeArea& out) {
    std::vector<double> n;
    if (!ParseNumberList(text, n) || n.size() != 4) return false;
    // The numbers arrive as doubles, so wholeness is tested with floor: 10.5 is refused, 10
    // passes. The cap of 16384 also keeps x + width and y + height, added later in
    // CheckCombinations, well within an int.
    for (double v : n)
        if (v < 0 || v > 16384 || v != std::floor(v)) return false;
    if (n[2] < 1 || n[3] < 1) return false;
    out = SafeArea{static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
                   static_cast<int>(n[3])};
    return true;
}

// A bad value: the message is the whole line ("--level needs ..., got ...").
struct BadValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One command-line option: its name, how --help shows it, its help text (continuation lines
// after "\n"), and, for an option with a value, the reader that checks the value's range and
// stores it (false: the value is bad; `needs` says what it must be).
struct Declaration {
    // ParseOptions tells a flag from an option with a value by whether set is filled, so an entry
    // should fill either set or read, not both.
    std::string name;
    std::string shown;
    std::string help;
    std::string needs;                            // empty: a flag
    std::function<bool(const std::string&)> read; // for an option with a value
    std::function<void()> set;                    // for a flag
};

// Every option, in the order --help lists them. `o` receives the values.
std::vector<Declaration> Declarations(Options& o) {
    // The name is passed twice because a flag is shown in the help exactly as it is typed; for
    // that reason it is copied and not moved.
    auto flag = [](std::string name, std::string help, std::function<void()> set) {
        return Declaration{name, name, std::move(help), {}, {}, std::move(set)};
    };
    auto value = [](std::string name, std::string shown, std::string help, std::string needs,
                    std::function<bool(const std::string&)> read) {
        return Declaration{std::move(name),  std::move(shown), std::move(help),
                           std::move(needs), std::move(read),  {}};
    };
    // Any text (empty: the default) / a name that cannot be empty.
    auto text = [](std::string& out) {
        // The comma expression assigns first and then yields true, so this reader accepts
        // everything, including an empty value.
        return [&out](const std::string& v) { return out = v, true; };
    };
    auto name = [](std::string& out) {
        // The && stops an empty value before the assignment, so the option keeps its earlier
        // setting and the reader reports failure. The readers below use the same pattern of test,
        // store, then true.
        return [&out](const std::string& v) { return !v.empty() && (out = v, true); };
    };
    // A whole number from lo to hi, into an int (or an optional one).
    auto whole = [](long long lo, long long hi, auto& out) {
        // The limits are captured by value because they are gone once whole returns; out refers to
        // a field of the caller's Options and is captured by reference. The value is narrowed to
        // int only after the range test, so hi must itself fit in an int.
        return [lo, hi, &out](const std::string& v) {
            long long n = 0;
            return ParseIntegerIn(v, lo, hi, n) && (out = static_cast<int>(n), true);
        };
    };
    return {
        flag("--help", "show this help and exit", [&o] { o.help = true; }),
        flag("--version", "show the name and version and exit", [&o] { o.version = true; }),
        flag("--headless", "run without a window or rendering", [&o] { o.headless = true; }),
        value("--frames", "--frames N", "stop after N frames", "a whole number",
              [&o](const std::string& v) {
                  long long n = 0;
                  // Zero is accepted here, as it is for --seconds; only negative or unreadable
                  // values are refused.
                  return ParseIntegerIn(v, 0, std::numeric_limits<long long>::max(), n) &&
                         (o.frames = n, true);
              }),
        value("--seconds", "--seconds S",
              "stop after S seconds of running time (frames x frame time,\n"
              "whatever the time scale: a paused screen does not hold it)",
              "a number of seconds",
              [&o](const std::string& v) {
                  double s = 0;
                  return ParseNumber(v, s) && s >= 0 && (o.seconds = s, true);
              }),
        value("--fixed-dt", "--fixed-dt S",
              "seconds per frame of a headless run (default 1/60; 0.0001 to 1)",
              "seconds from 0.0001 to 1",
              [&o](const std::string& v) {
                  double s = 0;
                  // Both limits are included. A fixed step of zero is refused, since a run would
                  // then never advance its time.
                  return ParseNumber(v, s) && s >= kMinFixedDt && s <= kMaxFixedDt &&
                         (o.fixedDt = s, true);
              }),
        flag("--realtime", "pace a headless run to the wall clock", [&o] { o.realtime = true; }),
        flag("--slowmo", "show the last bottle's shot in slow motion in a headless run too",
             [&o] { o.slowmo = true; }),
        value("--prefs", "--prefs FILE",
              "preference file (default $XDG_DATA_HOME/shardwick/prefs.json)", "a file",
              text(o.prefsFile)),
        value("--config", "--config FILE", "settings that override assets/settings.default.json",
              "a file", text(o.configFile)),
        value("--assets", "--assets DIR",
              "the game's files (default $SHARDWICK_ASSETS, else beside the\n"
              "program: ../share/shardwick/assets when installed, the\n"
              "source tree's assets/ from a build folder); exit status 3\n"
              "when the folder is missing",
              "a folder", name(o.assetsDir)),
        value("--log", "--log FILE",
              "also write the diagnostic log to FILE, the game's own lines\n"
              "and debug lines included (standard error shows warnings,\n"
              "errors and the result and open: lines)",
              "a file", text(o.logFile)),
        flag("--verbose", "standard error also shows the game's own diagnostic lines",
             [&o] { o.verbose = true; }),
        value("--seed", "--seed N", "seed the random numbers", "a whole number",
              [&o](const std::string& v) {
                  long long n = 0;
                  // The upper limit is the largest 32-bit unsigned value, so the cast keeps the
                  // seed unchanged.
                  return ParseIntegerIn(v, 0, 0xffffffffLL, n) &&
                         (o.seed = static_cast<unsigned>(n), true);
              }),
        value("--window", "--window WxH",
              "window size in pixels (default 1280x720); also the size of\n"
              "offscreen frames",
              "a size WIDTHxHEIGHT such as 1280x720",
              [&o](const std::string& v) {
                  return ParseWindowSize(v, o.windowWidth, o.windowHeight);
              }),
        value("--safe-area", "--safe-area X,Y,W,H",
              "the safe area in pixels, origin at the lower left\n"
              "corner; it must lie inside the window (default: all of it)",
              "whole pixels X,Y,W,H such as 0,0,1280,720",
              [&o](const std::string& v) {
                  SafeArea a;
                  // Only the shape of the area is judged here. Whether it fits the window has to
                  // wait until all options are read, because --window may come later on the line.
                  return ParseSafeArea(v, a) && (o.safeArea = a, true);
              }),
        value("--samples", "--samples N",
              "samples per pixel for smooth edges, in a window and in\n"
              "offscreen frames alike: 1 (none), 2, 4 or 8 (default 4)",
              "1, 2, 4 or 8",
              [&o](const std::string& v) {
                  long long n = 0;
                  // n & (n - 1) clears the lowest set bit, so it is zero just for powers of two: 4
                  // & 3 is 0 and passes, 6 & 5 is 4 and fails. The range 1 to 8 leaves 1, 2, 4 and
                  // 8.
                  return ParseIntegerIn(v, 1, 8, n) && (n & (n - 1)) == 0 &&
                         (o.samples = static_cast<int>(n), true);
              }),
        flag("--fullscreen", "start in fullscreen (F11 toggles it while playing)",
             [&o] { o.fullscreen = true; }),
        value("--screenshot", "--screenshot DIR",
              "save frames as PNG files DIR/shot-<seconds>.png (made if\n"
              "missing); renders offscreen with --headless or without a\n"
              "display, at --fixed-dt per frame; F12 saves one into DIR",
              "a folder", name(o.screenshotDir)),
        value("--shot-at", "--shot-at S[,S...]",
              "the frames to save, by seconds of running time (default:\n"
              "the last frame with --frames or --seconds, else the first);\n"
              "the run ends after the last one unless --frames or --seconds\n"
              "says otherwise",
              "seconds separated by commas, such as 0.5,2",
              [&o](const std::string& v) { return ParseShotTimes(v, o.shotAt); }),
        value("--level", "--level N",
              "start level N (1 to " + std::to_string(kLastLevel) +
                  ") at once: the game starts in the main\n"
                  "menu as usual, then N becomes the current level and is played",
              "a level from 1 to " + std::to_string(kLastLevel), whole(1, kLastLevel, o.level)),
        value("--script", "--script FILE",
              "play timed input from FILE: \"SECONDS ACTION\" per line, the\n"
              "actions tap NAME, drag X0 Y0 X1 Y1 SECONDS, back, aim-tag TAG,\n"
              "fire, quit (see the README, \"Input scripts\")",
              "a file", name(o.scriptFile)),
        flag("--autoplay",
             "the pilot plays the levels through touch input and reports\n"
             "each outcome; headless; exit status 0 only if all finished",
             [&o] { o.autoplay = true; }),
        value("--levels", "--levels A-B",
              "the levels the pilot plays (default 1-" + std::to_string(kLastLevel) +
                  "; one level: N)",
              "levels A-B from 1 to " + std::to_string(kLastLevel) + " with A <= B, or one level",
              [&o](const std::string& v) {
                  // levelsGiven records that the option was typed at all, so CheckCombinations can
                  // object to it without --autoplay even when the range equals the default.
                  return ParseLevelRange(v, o.firstLevel, o.lastLevel) &&
                         (o.levelsGiven = true, true);
              }),
        value("--rounds", "--rounds N",
              "the pilot plays --levels N times over in one run, each\n"
              "round from the main menu (default 1; at most 1000)",
              "a count from 1 to 1000", whole(1, 1000, o.rounds)),
        value("--weapon", "--weapon N", "play with weapon N: " + WeaponsHelp(),
              "a weapon from 0 (" + Lower(game::kWeapons[0].name) + ") to " +
                  std::to_string(kLastWeapon),
              whole(0, kLastWeapon, o.weapon)),
        value("--pace", "--pace P",
              "how the pilot aims: fast (default) aims exactly and fires at\n"
              "once; expert (or human) takes 0.8-1.2 s a target and aims a\n"
              "little off; typical plays as an ordinary player on a phone\n"
              "(see the README, \"The pilot\"); idle never fires",
              "fast, typical, expert or idle",
              [&o](const std::string& v) {
                  // The word is stored as typed: "human" is not turned into "expert", so code that
                  // reads pace must handle both.
                  return (v == "fast" || v == "typical" || v == "expert" || v == "human" ||
                          v == "idle") &&
                         (o.pace = v, true);
              }),
        value("--runs", "--runs K",
              "the pilot plays K runs, seeds --seed (default 1) upwards, and\n"
              "reports per level the runs that finished it and those in\n"
              "which a gunman shot the player",
              "a whole number from 1 to 10000", whole(1, 10000, o.runs)),
        flag("--exit-after-first-frame",
             "end the process as soon as the first frame is shown\n"
             "(for timing the start-up; nothing is torn down)",
             [&o] { o.exitAfterFirstFrame = true; }),
        value("--frame-times", "--frame-times N",
              "once the scene has been up for 3 seconds, time the next N\n"
              "frames to the end of their drawing, print \"frame times: ...\"\n"
              "(median, fastest, slowest) and end the run; needs a picture",
              "a count from 1 to 100000", whole(1, 100000, o.frameTimes)),
    };
}

// The options that make sense only together, and the window that holds the safe area.
std::string CheckCombinations(Options& o) {
    if (o.levelsGiven && !o.autoplay) return "--levels is for --autoplay";
    // Compared with the default rather than tracked as given, so an explicit "--rounds 1" passes
    // without --autoplay. The same goes for "--pace fast" and "--runs 1" below.
    if (o.rounds != 1 && !o.autoplay) return "--rounds is for --autoplay";
    if ((o.pace != "fast" || o.runs != 1) && !o.autoplay)
        return "--pace and --runs are for --autoplay";
    if (o.autoplay && o.level) return "--autoplay plays --levels; it cannot take --level";
    if (o.autoplay && !o.scriptFile.empty()) return "--autoplay and --script cannot be combined";
    // autoplay is tested beside headless because it switches headless on only at the end of this
    // function. Either a screenshot folder or a list of shot times lifts the objection.
    if (o.frameTimes && (o.autoplay || o.headless) && o.screenshotDir.empty() && o.shotAt.empty())
        return "--frame-times times drawn frames: it cannot take --headless or --autoplay "
               "without --screenshot";
    if (o.safeArea) {
        const SafeArea& a = *o.safeArea;
        // Touching the edge is allowed. In a 1280x720 window, 80,0,1200,720 ends at 1280 and fits,
        // while 100,0,1200,720 ends at 1300 and is refused.
        if (a.x + a.width > o.windowWidth || a.y + a.height > o.windowHeight)
            return "--safe-area " + std::to_string(a.x) + "," + std::to_string(a.y) + "," +
                   std::to_string(a.width) + "," + std::to_string(a.height) +
                   " does not lie inside the " + std::to_string(o.windowWidth) + "x" +
                   std::to_string(o.windowHeight) + " window";
    }
    // Done last, so the checks above see headless as the user gave it.
    if (o.autoplay) o.headless = true;
    return {};
}

} // namespace

std::string Usage() {
    // The table needs an Options to refer to, but no callback runs here, so its values are never
    // touched.
    Options unused;
    std::string text = "Usage: shardwick [options]\n";
    for (const Declaration& d : Declarations(unused)) {
        std::string line = "  " + d.shown;
        // Help text starts at column 21: "  --frames N" is 12 characters and gets 9 spaces. A
        // longer entry such as --exit-after-first-frame gets two spaces instead, and its text
        // starts further right.
        line += line.size() < 21 ? std::string(21 - line.size(), ' ') : std::string(2, ' ');
        for (char c : d.help)
            line += c == '\n' ? std::string("\n") + std::string(21, ' ') : std::string(1, c);
        text += line + "\n";
    }
    text += "While playing: mouse drag = finger, click = tap, Escape = back key,\n"
            "F11 = fullscreen, F12 = screenshot (into --screenshot DIR or the working folder).\n"
            "Exit status: 0 done, 1 the pilot did not finish every level, 2 a bad command\n"
            "line or input script, 3 missing or bad game files, 4 screenshots cannot be saved.\n";
    return text;
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    CLI::App cli("shardwick");
    // Without this, CLI11's built-in help flag would clash with the declared one.
    cli.set_help_flag(); // --help is declared with the others; Usage() prints it
    // Unknown arguments are collected instead of raising an error, so the check after the parse
    // can word the message itself.
    cli.allow_extras(true);
    // Given twice, an option keeps its last value: "--level 3 --level 5" plays 5. These defaults
    // apply to options added afterwards, so the line must stay above the loop.
    cli.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    for (Declaration& d : Declarations(o)) {
        const std::string name = d.name == "--help" ? "-h,--help" : d.name;
        if (d.set) {
            cli.add_flag_callback(name, d.set);
            continue;
        }
        // d is captured by value because the table is a temporary that ends with the loop, while
        // the parse that calls this comes later. The references inside d.read point into
        // r.options, which is still alive then.
        cli.add_option_function<std::string>(name, [d](const std::string& v) {
            // The exception is the way out of CLI11's callback. It is not one of the library's own
            // error types, so it reaches its own handler with the message intact.
            if (!d.read(v)) throw BadValue(d.name + " needs " + d.needs + ", got \"" + v + "\"");
        });
    }
    // CLI11 reads the arguments from the back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const BadValue& e) {
        r.error = e.what();
        return r;
    } catch (const CLI::ArgumentMismatch& e) {
        // The library's text begins with the option's name and a colon, so cutting there leaves
        // just the name. This handler must come before the one for ParseError, its base class,
        // which would otherwise catch the mismatch first.
        const std::string what = e.what();
        r.error = what.substr(0, what.find(':')) + " needs a value";
        return r;
    } catch (const CLI::ParseError& e) {
        r.error = e.what();
        return r;
    }
    // Stray words without dashes end up here too, and only the first leftover is named.
    if (const auto extra = cli.remaining(); !extra.empty()) {
        r.error = "unknown option \"" + extra.front() + "\"";
        return r;
    }
    // Runs only after a parse without errors, when every option has its final value, so the order
    // of the arguments does not affect these checks.
    r.error = CheckCombinations(o);
    return r;
}

} // namespace app
