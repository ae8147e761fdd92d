// Input scripts: the line format, and a script played on a small scene through the input feed.
#include "app/InputScript.h"

#include "app/Pilot.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/GameClasses.h"
#include "support/Harness.h"
#include "weapon/TouchScreenMove.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

using app::ScriptAction;
using Kind = app::ScriptAction::Kind;

// The last three fields have defaults, so a row for an action without a name or a drag can stop
// after its kind. The drag fields are compared only for Kind::Drag rows.
struct GoodLine {
    const char* text;
    double at;
    Kind kind;
    const char* name = "";
    glm::vec4 drag{0.0f}; // x0 y0 x1 y1
    double seconds = 0.0;
};

TEST(ScriptFormat, GoodLinesParseToTheirActions) {
    const std::vector<GoodLine> cases = {
        {"0.5 tap btnshoot", 0.5, Kind::Tap, "btnshoot"},
        {"1 tap   Main Camera  ", 1.0, Kind::Tap, "Main Camera"},
        {"1.25 drag 640 500 900.5 480 0.3", 1.25, Kind::Drag, "", {640, 500, 900.5f, 480}, 0.3},
        {"2 drag 0 0 0 0 0", 2.0, Kind::Drag, "", {0, 0, 0, 0}, 0.0},
        {"\t3 back # the pause panel", 3.0, Kind::Back},
        {"3 aim-tag Enemybody", 3.0, Kind::AimTag, "Enemybody"},
        {"4 fire", 4.0, Kind::Fire},
        {"1e1 quit", 10.0, Kind::Quit},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.text);
        const app::ScriptParse p = app::ParseScript(c.text, "s.txt");
        // The error is asserted first so that a rejected line shows the parser's own message. The
        // count must be asserted as well, because actions[0] is read below.
        ASSERT_EQ(p.error, "");
        ASSERT_EQ(p.script.actions.size(), 1u);
        const ScriptAction& a = p.script.actions[0];
        EXPECT_DOUBLE_EQ(a.at, c.at);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.name, c.name);
        EXPECT_EQ(a.line, 1);
        // from and to are joined into one vector in the order the line gives them, x0 y0 x1 y1, to
        // match the row.
        if (c.kind == Kind::Drag) {
            EXPECT_EQ(glm::vec4(a.from, a.to), c.drag);
            EXPECT_DOUBLE_EQ(a.seconds, c.seconds);
        }
    }
}

TEST(ScriptFormat, CommentsAndBlankLinesAreSkippedAndLinesAreCounted) {
    const app::ScriptParse p =
        app::ParseScript("# a level\n\n   \n0 tap A  # first\r\n#\n0 fire\n2.5 quit", "s.txt");
    ASSERT_EQ(p.error, "");
    ASSERT_EQ(p.script.actions.size(), 3u);
    EXPECT_EQ(p.script.actions[0].line, 4);
    EXPECT_EQ(p.script.actions[0].name, "A");
    EXPECT_EQ(p.script.actions[1].line, 6);
    EXPECT_EQ(p.script.actions[2].line, 7);
    EXPECT_EQ(p.script.file, "s.txt");
}

TEST(ScriptFormat, BadLinesAreErrorsNamingFileAndLine) {
    struct Bad {
        const char* text;
        const char* where;   // "file:line:"
        const char* mention; // part of the message
    };
    const std::vector<Bad> cases = {
        {"tap btnshoot", "s.txt:1:", "seconds"},
        {"-1 back", "s.txt:1:", "seconds"},
        {"nan back", "s.txt:1:", "seconds"},
        {"1", "s.txt:1:", "action"},
        {"1 jump", "s.txt:1:", "unknown action \"jump\""},
        {"1 tap", "s.txt:1:", "tap needs"},
        {"1 tap # a comment is not a name", "s.txt:1:", "tap needs"},
        {"1 aim-tag", "s.txt:1:", "aim-tag needs"},
        {"1 drag 1 2 3 4", "s.txt:1:", "drag needs"},
        {"1 drag 1 2 3 4 5 6", "s.txt:1:", "drag needs"},
        {"1 drag 1 2 x 4 0.5", "s.txt:1:", "\"x\" is not a number"},
        // Every coordinate of a drag line on its own: negative, not finite.
        {"1 drag -5 2 3 4 1", "s.txt:1:", "negative"},
        {"1 drag 1 -5 3 4 1", "s.txt:1:", "negative"},
        {"1 drag 1 2 -5 4 1", "s.txt:1:", "negative"},
        {"1 drag 1 2 3 -5 1", "s.txt:1:", "negative"},
        {"1 drag nan 2 3 4 1", "s.txt:1:", "\"nan\" is not a number"},
        {"1 drag 1 inf 3 4 1", "s.txt:1:", "\"inf\" is not a number"},
        {"1 drag 1 2 nan 4 1", "s.txt:1:", "\"nan\" is not a number"},
        {"1 drag 1 2 3 1e400 1", "s.txt:1:", "\"1e400\" is not a number"},
        {"1 drag 1 2 3 4 inf", "s.txt:1:", "\"inf\" is not a number"},
        {"1 drag 1 2 3 4 -1", "s.txt:1:", "duration"},
        {"1 back now", "s.txt:1:", "back takes nothing"},
        {"1 fire 2", "s.txt:1:", "fire takes nothing"},
        {"1 quit please", "s.txt:1:", "quit takes nothing"},
        {"0 tap A\n\n2 back\n1 back", "s.txt:4:", "before the line above"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.text);
        const app::ScriptParse p = app::ParseScript(c.text, "s.txt");
        // Searching backwards from position 0 can match only at the very start, so this is a
        // starts-with test. A location further into the message would fail it.
        EXPECT_EQ(p.error.rfind(c.where, 0), 0u) << p.error;
        EXPECT_NE(p.error.find(c.mention), std::string::npos) << p.error;
        // One bad line discards the whole script: the last row has two good actions before the bad
        // one, and neither may be returned.
        EXPECT_TRUE(p.script.actions.empty());
    }
}

// Vertical tab, form feed and carriage return count as spaces just as blanks and tabs do. Only \n
// ends a line: in the last row the \r stands between 4 and 0.5 and both still belong to the same
// drag, which leaves two actions in all.
TEST(ScriptFormat, EveryKindOfWhitespaceSeparatesWordsAndMakesBlankLines) {
    struct Case {
        const char* text;
        size_t actions;
        const char* name; // of the first action, a tap
    };
    const std::vector<Case> cases = {
        {"\v", 0, ""},
        {"\f", 0, ""},
        {" \v\f\t\r \n\v\n", 0, ""},
        {"\v# only a comment", 0, ""},
        {"1\vtap\fA", 1, "A"},
        {"1\ttap\v Main Camera\f\r", 1, "Main Camera"},
        {"\f0\vtap\tB\n\v\n1\fdrag\v1 2\t3\f4\r0.5", 2, "B"},
    };
    for (const Case& c : cases) {
        // PrintToString writes the control characters as escapes. Printed raw, these rows would
        // look alike or upset the terminal.
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        const app::ScriptParse p = app::ParseScript(c.text, "s.txt");
        ASSERT_EQ(p.error, "");
        ASSERT_EQ(p.script.actions.size(), c.actions);
        // Rows made only of blanks and comments yield no action, so there is no first name to
        // read.
        if (c.actions) {
            EXPECT_EQ(p.script.actions[0].name, c.name);
        }
    }
}

// The full message is compared here, so the path and the reason are both fixed. The folder is made
// under the test's temporary directory and removed at the end; create_directories accepts one left
// by an earlier run that stopped halfway.
TEST(ScriptFormat, AFolderOrAFileThatCannotBeReadIsAnErrorNamingIt) {
    const std::string folder = testing::TempDir() + "script-folder";
    std::filesystem::create_directories(folder);
    const app::ScriptParse p = app::LoadScript(folder);
    EXPECT_EQ(p.error, "cannot read script " + folder + ": it is a folder");
    EXPECT_TRUE(p.script.actions.empty());
    std::filesystem::remove_all(folder);
}

// Only the path is looked for, so the reason given beside it is free to differ.
TEST(ScriptFormat, AMissingFileIsNamed) {
    const app::ScriptParse p = app::LoadScript("/nonexistent/dir/play.txt");
    EXPECT_NE(p.error.find("/nonexistent/dir/play.txt"), std::string::npos) << p.error;
}

// ---- A script played on a small scene ------------------------------------------------------

int g_red = 0;
// The counters are globals because the scene loader creates the components by type name and the
// tests hold no pointer to them. SetUp sets both to zero, since they outlive each test's scene.
int g_backs = 0;

// Counts presses of the Red button. The scene's on_click text "@Counters#RedCounter.Press" leads
// here through the operation registered under the name "Press", so renaming the class or the
// operation means changing kScene too.
class RedCounter : public engine::Behaviour {
public:
    void Press() { ++g_red; }
};

// Looks at the back key once per frame, so a key reported as down for two frames would count
// twice. That is how the tests notice a press that lasts too long.
class BackCounter : public engine::Behaviour {
public:
    void Update() override {
        if (engine::Input::backKeyDown()) ++g_backs;
    }
};

// Every test's SetUp calls this, but the registry is reached through static functions and is
// shared by the whole process, so call_once registers the classes a single time. The names must
// equal the "type" strings in kScene.
void RegisterTestClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::ClassRegistry::Register<RedCounter>("RedCounter")
            .Operation("Press", &RedCounter::Press);
        engine::ClassRegistry::Register<BackCounter>("BackCounter");
    });
}

// Screen 1280 x 720. "Red" is a button at the bottom-left (centre (140, 60)); the camera turns
// by touch; a box tagged "Target" stands 10 m ahead and 10 m to the right.
constexpr const char* kScene = R"({"scene": "Test", "objects": [
  {"name": "Counters", "components": [{"type": "RedCounter"}, {"type": "BackCounter"}]},
  {"name": "Player", "transform": {"position": [0, 1.6, 0]}, "children": [
    {"name": "Main Camera", "components": [{"type": "Touch_ScreenMove"}], "children": [
      {"name": "GunAndHands", "transform": {"position": [0.3, -0.2, 0.4]}}]}]},
  {"name": "Crate", "tag": "Target", "transform": {"position": [10, 3, 10]},
   "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Red", "components": [
      {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [0, 0], "pivot": [0, 0],
       "anchored_position": [40, 20], "size_delta": [200, 80]},
      {"type": "Image"}, {"type": "Button", "on_click": ["@Counters#RedCounter.Press"]}]}]}
]})";

// Each test gets a new fixture, and with it a new harness and a freshly loaded scene. Only the
// globals and the engine's static state carry over, and SetUp puts those back.
class ScriptRun : public ::testing::Test {
public:
    // The order matters: the screen size is set before the scene is loaded, as the positions in
    // the scripts are meant for 1280 x 720, and the test classes are registered before LoadText
    // has to create them. Red then covers x 40 to 240 and y 20 to 100.
    void SetUp() override {
        game::ResetSharedState();
        engine::Screen::SetSize(1280, 720);
        RegisterTestClasses();
        g_red = 0;
        g_backs = 0;
        ASSERT_TRUE(h.LoadText(kScene));
    }

    // Plays the script until the run is asked to end (at most 10 seconds).
    app::ScriptRunner* Play(const char* text) {
        app::ScriptParse p = app::ParseScript(text, "play.txt");
        // This is an EXPECT because the fatal ASSERT macros return without a value and cannot be
        // used in a function that returns a pointer.
        EXPECT_EQ(p.error, "");
        // The engine takes ownership of the runner. The pointer returned from here is borrowed and
        // must not be used after the harness is gone.
        auto& runner = static_cast<app::ScriptRunner&>(
            h.engine().AddSystem(std::make_unique<app::ScriptRunner>(std::move(p.script), true)));
        // 600 steps make the ten seconds at 60 steps a second. The limit keeps a script that never
        // finishes from hanging the test; the loop then ends with quitRequested still false.
        for (int i = 0; i < 600 && !h.engine().quitRequested(); ++i)
            h.Step();
        return &runner;
    }

    // Looks the camera up by name at each call and dereferences the result unchecked, so it may be
    // used only after SetUp has loaded kScene.
    game::TouchScreenMove& view() {
        return *h.Find("Main Camera")->GetComponent<game::TouchScreenMove>();
    }

    testsupport::Harness h;
};

// The five actions run in one go, spaced so that each is over before the next: the drag lasts from
// 0.3 to 0.5 seconds and the back key comes at 0.8. The tap on a missing button is logged with its
// line number, 2, and must not stop the script, so Red still gets its second press.
TEST_F(ScriptRun, TapsDragsAndTheBackKeyGoThroughTheInputFeed) {
    const app::ScriptRunner* runner =
        Play("0.1 tap Red\n"
             "0.2 tap Nothing Here\n"
             "0.3 drag 640 400 960 400 0.2  # a quarter of the width to the right\n"
             "0.8 back\n"
             "1.0 tap Red\n");
    EXPECT_TRUE(runner->finished()); // and the run was asked to end once it was
    EXPECT_TRUE(h.engine().quitRequested());
    EXPECT_EQ(g_red, 2);
    EXPECT_EQ(g_backs, 1);
    EXPECT_TRUE(h.Logged("play.txt:2: no active button \"Nothing Here\""));
    // 320 pixels of 1280 turn the view by 200 / 4 degrees.
    EXPECT_NEAR(view().xAngle, 50.0f, 1e-3f);
    // The drag stays at y = 400 from start to end, so the pitch must not move.
    EXPECT_NEAR(view().yAngle, 0.0f, 1e-3f);
}

// The tap at 5 seconds is still waiting when the run is asked to end, which is why the runner is
// not finished and Red is not pressed.
TEST_F(ScriptRun, QuitEndsTheRunAtItsTime) {
    const app::ScriptRunner* runner = Play("0.2 quit\n5 tap Red\n");
    EXPECT_TRUE(h.engine().quitRequested());
    EXPECT_FALSE(runner->finished());
    EXPECT_EQ(g_red, 0);
    // The limit leaves a few frames after 0.2 seconds for the quit to take effect, far less than
    // the wait for the tap at 5.
    EXPECT_LT(engine::Time::unscaledTime(), 0.3f);
}

TEST_F(ScriptRun, AimTagTurnsTheShotRayOntoTheTaggedObject) {
    // The tap after the aim waits for the turn to end.
    Play("0.1 aim-tag Target\n0.1 tap Red\n");
    engine::GameObject* holder = h.Find("GunAndHands");
    // Read after the script has played: the holder hangs off the camera's centre, so turning the
    // view also moves the start of the ray.
    const glm::vec3 origin = holder->transform().position();
    const glm::vec3 toTarget = glm::normalize(glm::vec3(10, 3, 10) - origin);
    // The dot product of two unit vectors is the cosine of the angle between them; 0.99999 allows
    // about a quarter of a degree.
    EXPECT_GT(glm::dot(holder->transform().forward(), toTarget), 0.99999f);
    EXPECT_EQ(g_red, 1);
    // Aimed by a real drag: the view's own angles moved, nothing else wrote them.
    EXPECT_NE(view().firstpoint, view().secondpoint);
}

// A tag nobody carries costs a log line and nothing else. The yaw is exactly zero because no drag
// was made, and the tap that follows still presses Red.
TEST_F(ScriptRun, AimTagWithoutSuchObjectWarnsAndGoesOn) {
    Play("0 aim-tag Nobody\n0.1 tap Red\n");
    EXPECT_TRUE(h.Logged("play.txt:1: no active object tagged \"Nobody\""));
    EXPECT_EQ(g_red, 1);
    EXPECT_EQ(view().xAngle, 0.0f);
}

} // namespace
