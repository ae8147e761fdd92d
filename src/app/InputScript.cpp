/*
 * Turns script text into a list of timed actions and plays that list frame by frame. ParseScript
 * stops at the first bad line, so a script it accepts holds only well-formed actions in time
 * order. During play, BeginFrame starts the due actions through Run, which hands gestures to the
 * shared driver_, and then steps that driver once. next_ marks the first action not yet done, and
 * aiming_ holds back the lines after an aim-tag until its drag has ended. A button, tag or view
 * that cannot be found is logged and skipped, and the script goes on.
 */
#include "app/InputScript.h"

#include "app/AimRig.h"
#include "app/SceneLookup.h"
#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {

// ---- Parsing -------------------------------------------------------------------------------

namespace {

// Every character isspace() accepts separates words, as the word split below does, so a line of
// only a vertical tab or a form feed is as blank as an empty one.
constexpr const char* kSpace = " \t\n\v\f\r";

// The result is a view into the caller's text and must not outlive it. Text of nothing but
// whitespace gives an empty view.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kSpace);
    return s.substr(first, last - first + 1);
}

std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> out;
    // Extraction skips leading whitespace, so no word is empty and a line that Trim left non-empty
    // yields at least one. ParseScript relies on that when it reads words[0].
    std::istringstream in{std::string(s)};
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod sets errno only on failure, so a stale value has to be cleared first. The whole word
    // must be used up: "1.5s" stops at the "s" and is refused, as are inf and nan.
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && errno == 0 && std::isfinite(out);
}

// The text after the first `words` words of a line.
std::string_view Rest(std::string_view line, int words) {
    // Drops one word and the space after it per turn: for "2.5 aim-tag bullet" and 2 words, s
    // becomes "aim-tag bullet", then "bullet". Spaces inside the remainder are kept.
    std::string_view s = Trim(line);
    for (int i = 0; i < words; ++i) {
        const auto space = s.find_first_of(kSpace);
        if (space == std::string_view::npos) return {};
        s = Trim(s.substr(space));
    }
    return s;
}

const char* kActions = "tap, drag, back, aim-tag, fire or quit";

} // namespace

ScriptParse ParseScript(std::string_view text, const std::string& file) {
    ScriptParse r;
    r.script.file = file;
    int lineNo = 0;
    double previous = 0.0;
    size_t start = 0;
    // The comparison includes text.size() so that a last line without a newline is still read; the
    // breaks on end == text.size() then end the loop. Empty text gives a valid script with no
    // actions.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // The cut comes before the words are split, so a "#" inside a name also starts a comment.
        if (const auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) {
            if (end == text.size()) break;
            continue;
        }
        // Clears the actions gathered so far, so a caller that gets an error never holds half a
        // script.
        auto fail = [&](const std::string& what) {
            r.error = file + ":" + std::to_string(lineNo) + ": " + what;
            r.script.actions.clear();
            return r;
        };

        const std::vector<std::string> words = Words(line);
        ScriptAction a;
        a.line = lineNo;
        if (!ParseNumber(words[0], a.at) || a.at < 0)
            return fail("a line starts with the seconds since the start, got \"" + words[0] + "\"");
        // Equal times are allowed and keep their order in the file; after a line at 2, another at
        // 2 passes and one at 1.9 fails. BeginFrame looks only at the next action, so it needs
        // this order.
        if (a.at < previous)
            return fail("time " + words[0] +
                        " is before the line above it; lines run in order of time");
        if (words.size() < 2)
            return fail("an action must follow the seconds: " + std::string(kActions));
        const std::string& verb = words[1];
        const size_t args = words.size() - 2;
        auto noArguments = [&](ScriptAction::Kind kind) -> bool {
            a.kind = kind;
            return args == 0;
        };

        if (verb == "tap" || verb == "aim-tag") {
            a.kind = verb == "tap" ? ScriptAction::Kind::Tap : ScriptAction::Kind::AimTag;
            // Takes the rest of the line rather than words[2], because object names may contain
            // spaces.
            a.name = std::string(Rest(line, 2));
            if (a.name.empty())
                return fail(verb == "tap" ? "tap needs the name of a button's object"
                                          : "aim-tag needs a tag");
        } else if (verb == "drag") {
            a.kind = ScriptAction::Kind::Drag;
            if (args != 5) return fail("drag needs X0 Y0 X1 Y1 DURATION (pixels, seconds)");
            double v[5];
            for (int i = 0; i < 5; ++i)
                if (!ParseNumber(words[static_cast<size_t>(2 + i)], v[i]))
                    return fail("drag: \"" + words[static_cast<size_t>(2 + i)] +
                                "\" is not a number");
            for (int i = 0; i < 4; ++i)
                if (v[i] < 0)
                    return fail("drag: positions are pixels from the bottom-left corner and cannot "
                                "be negative");
            if (v[4] < 0) return fail("drag: the duration cannot be negative");
            a.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
            a.to = {static_cast<float>(v[2]), static_cast<float>(v[3])};
            a.seconds = v[4];
        } else if (verb == "back") {
            if (!noArguments(ScriptAction::Kind::Back)) return fail("back takes nothing after it");
        } else if (verb == "fire") {
            if (!noArguments(ScriptAction::Kind::Fire)) return fail("fire takes nothing after it");
        } else if (verb == "quit") {
            if (!noArguments(ScriptAction::Kind::Quit)) return fail("quit takes nothing after it");
        } else {
            return fail("unknown action \"" + verb + "\"; the actions are " + kActions);
        }
        previous = a.at;
        r.script.actions.push_back(std::move(a));
        if (end == text.size()) break;
    }
    return r;
}

ScriptParse LoadScript(const std::string& path) {
    auto cannot = [&](const std::string& why) {
        ScriptParse r;
        r.error = "cannot read script " + path + ": " + why;
        return r;
    };
    engine::FileBytes file = engine::ReadBoundedFile(path, engine::FileKind::Script);
    if (!file.ok()) return cannot(file.Reason());
    return ParseScript(file.bytes, path);
}

// ---- ScriptRunner --------------------------------------------------------------------------

ScriptRunner::ScriptRunner(Script script, bool quitWhenDone)
    : script_(std::move(script)), quitWhenDone_(quitWhenDone) {}

std::string ScriptRunner::Where(const ScriptAction& action) const {
    return script_.file + ":" + std::to_string(action.line);
}

// A missing button uses up the action: it is not tried again on later frames.
void ScriptRunner::TapButton(const ScriptAction& action, std::string_view name) {
    engine::World* world = engine::World::Current();
    const engine::Button* button = world ? FindActiveButton(*world, name) : nullptr;
    if (!button) {
        engine::Log::Warn("script", Where(action) + ": no active button \"" + std::string(name) +
                                        "\" to tap; going on");
        return;
    }
    driver_.Tap(CentreOf(*button));
}

bool ScriptRunner::AimAtTag(const ScriptAction& action) {
    // The view follows the first finger down: the turn waits until no finger is on the screen.
    if (driver_.busy() || engine::Input::touchCount() > 0) return false;
    engine::World* world = engine::World::Current();
    engine::GameObject* target = world ? world->FindWithTag(action.name) : nullptr;
    if (!target) {
        engine::Log::Warn("script", Where(action) + ": no active object tagged \"" + action.name +
                                        "\" to aim at; going on");
        return true;
    }
    const std::optional<AimRig> rig = AimRig::Find(*world);
    if (!rig) {
        engine::Log::Warn("script", Where(action) + ": no view that turns by touch; going on");
        return true;
    }
    // want is the exact turn and may lie outside the limits; the drag is planned to the clamped
    // reach instead, so an out-of-range target still gets the nearest turn allowed.
    const ViewAngles want = AimShotRayAt(*rig, AimPointOf(*target));
    if (!WithinLimits(want))
        engine::Log::Warn("script", Where(action) + ": \"" + target->name() +
                                        "\" is beyond the view's turn; turning as far as it goes");
    const ViewAngles have = rig->angles();
    const ViewAngles reach = ClampToLimits(want);
    // Compares with reach, not want: a view already at its limit has nothing left to turn, and no
    // drag is started.
    if (std::abs(reach.yaw - have.yaw) < 1e-3f && std::abs(reach.pitch - have.pitch) < 1e-3f)
        return true;
    const DragPlan plan =
        PlanTurn(have, reach, engine::Screen::width(), engine::Screen::height(), world);
    driver_.Drag(plan.from, plan.to, 0.1);
    aiming_ = true;
    return true;
}

// Only an aim-tag can return false. Every other kind is done once started, even if its gesture
// goes on for several frames.
bool ScriptRunner::Run(const ScriptAction& action) {
    switch (action.kind) {
    case ScriptAction::Kind::Tap:
        TapButton(action, action.name);
        return true;
    case ScriptAction::Kind::Fire:
        TapButton(action, "btnshoot");
        return true;
    case ScriptAction::Kind::Drag:
        driver_.Drag(action.from, action.to, action.seconds);
        return true;
    case ScriptAction::Kind::Back:
        engine::Input::FeedBackKey();
        return true;
    case ScriptAction::Kind::AimTag:
        return AimAtTag(action);
    case ScriptAction::Kind::Quit:
        if (engine::Engine* e = engine::Engine::Current()) e->RequestQuit(0);
        return true;
    }
    return true;
}

void ScriptRunner::BeginFrame() {
    const double now = engine::Time::unscaledTime();
    // Must run before the loop, so that the lines held back by a finished turn can start in this
    // same frame.
    if (aiming_ && !driver_.busy()) aiming_ = false;
    // The small tolerance lets an action at 0.5 run when summed frame times come to a hair under
    // 0.5. A false from Run leaves next_ alone, so the same action is tried again next frame and
    // later lines wait behind it.
    while (!aiming_ && next_ < script_.actions.size() && script_.actions[next_].at <= now + 1e-9) {
        if (!Run(script_.actions[next_])) break;
        ++next_;
    }
    // Stepped after the loop, so a gesture started above is already with the driver in this frame.
    driver_.Step(now);
    // One frame more once done, so that the last lift is sampled and its press runs.
    idleFrames_ = finished() ? idleFrames_ + 1 : 0;
    if (quitWhenDone_ && idleFrames_ >= 2)
        if (engine::Engine* e = engine::Engine::Current()) e->RequestQuit(0);
}

} // namespace app
