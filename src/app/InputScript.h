// InputScript: timed input from a file (--script FILE), played through the engine's input feed
// exactly as a finger and the back key would: taps at the centre of named buttons, drags,
// the back key, turning the view onto a tagged object, the fire button, and quitting.
//
// One action per line, "SECONDS ACTION", SECONDS being unscaled time since the start of the
// run; "#" starts a comment and blank lines are skipped:
//   0.5  tap btnshoot              the active button on the object of that name
//   1    drag 640 500 900 500 0.3  X0 Y0 X1 Y1 (pixels from the bottom-left) over 0.3 seconds
//   2    back                      the back key
//   2.5  aim-tag bullet            turn the view, by drags, onto the first active object so tagged
//   3    fire                      tap "btnshoot"
//   9    quit                      end the run (status 0)
// A bad line is an error naming the file and the line, found before the run starts.
//
// The finger underneath is TouchDriver, which the pilot and the tests' harness use too.
// Depends on: engine (Input, World, Log, Time), TouchDriver, SceneLookup (buttons by name),
// AimRig and ViewTurn (turning the view onto an object).
#pragma once

#include "app/TouchDriver.h"
#include "engine/core/System.h"
#include "engine/platform/Screen.h"

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ScriptAction {
    enum class Kind { Tap, Drag, Back, AimTag, Fire, Quit };
    double at = 0.0; // unscaled seconds since the start
    Kind kind = Kind::Tap;
    std::string name;               // tap: the button's object name; aim-tag: the tag
    glm::vec2 from{0.0f}, to{0.0f}; // drag, pixels from the bottom-left
    double seconds = 0.0;           // drag duration
    int line = 0;                   // 1-based line in the file
};

struct Script {
    std::string file; // as named on the command line, for messages
    std::vector<ScriptAction> actions;
};

struct ScriptParse {
    Script script;
    std::string error; // "FILE:LINE: what is wrong"; empty when the script is good
};

// Parses script text; `file` names it in messages.
ScriptParse ParseScript(std::string_view text, const std::string& file);
// Reads and parses a script file.
ScriptParse LoadScript(const std::string& path);

// Plays a script: an engine system whose frame start runs the actions that are due and feeds the
// gestures under way. Lines run in order at their times; an aim-tag waits for the fingers of
// earlier gestures to lift, and the lines after it wait for its turn to end.
class ScriptRunner : public engine::System {
public:
    // `quitWhenDone`: ask the engine to stop once the last action has run and its gesture ended
    // (a headless run with no other end).
    ScriptRunner(Script script, bool quitWhenDone);

    void BeginFrame() override;

    bool finished() const { return next_ >= script_.actions.size() && !driver_.busy() && !aiming_; }

private:
    // Runs one action; false when it must wait for a later frame.
    bool Run(const ScriptAction& action);
    bool AimAtTag(const ScriptAction& action);
    void TapButton(const ScriptAction& action, std::string_view name);
    std::string Where(const ScriptAction& action) const;

    Script script_;
    bool quitWhenDone_;
    size_t next_ = 0;
    bool aiming_ = false; // an aim-tag's drag is under way
    int idleFrames_ = 0;  // frame starts since everything was done
    TouchDriver driver_;
};

} // namespace app
