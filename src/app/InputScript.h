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
// TouchDriver is the finger underneath: it spreads taps and drags over frames, and the pilot
// uses it too.
// Depends on: engine (Input, World, ui Button/RectTransform, Log, Time), Pilot (view aiming).
#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
class World;
} // namespace engine

namespace app {

// Taps and drags fed to engine::Input over successive frames. Call Step once a frame; events fed
// during a frame are sampled at the start of the next.
class TouchDriver {
public:
    // A tap at a screen point: the finger goes down at the next Step and lifts at the one after.
    void Tap(glm::vec2 point);
    // A drag: down at `from`, moves along the line at every Step for `seconds` of unscaled time
    // (at least one move), then lifts at `to` at the Step after the last move.
    void Drag(glm::vec2 from, glm::vec2 to, double seconds);
    // Feeds what is due at unscaled time `now` (seconds).
    void Step(double now);
    // A gesture is waiting or under way.
    bool busy() const { return !gestures_.empty(); }
    // Lifts every finger of this driver where it is and forgets the rest.
    void Cancel();

private:
    struct Gesture {
        bool tap = false;
        glm::vec2 from{0.0f}, to{0.0f};
        double seconds = 0.0;
        int finger = -1; // -1 until it goes down
        double began = 0.0;
        bool moved = false; // a drag's last move was fed
        glm::vec2 at{0.0f};
    };
    int FreeFinger() const;
    std::vector<Gesture> gestures_;
};

// Visits the objects active in the scene, in scene order, until `visit` returns true.
void ForEachActiveObject(const engine::World& world,
                         const std::function<bool(engine::GameObject&)>& visit);
// The active, enabled button on the first active object of that name (scene order) or at that
// path ("Canvas/Panel/btnshoot"), or null.
engine::Button* FindActiveButton(const engine::World& world, std::string_view name);
// The centre of a button's rectangle on the screen.
glm::vec2 CentreOf(const engine::Button& button);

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
