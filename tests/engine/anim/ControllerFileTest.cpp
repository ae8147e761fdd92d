// Controller files on disk: a good one loads once and is shared; a bad one is a load error that
// names the file, the JSON path and the reason.
#include "engine/anim/AnimatorController.h"
#include "support/Harness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Writes controller and clip files into an asset overlay and loads them by their relative paths.
// The fixture supplies one good and one broken clip, and each test then writes the controller that
// refers to them. A good controller is checked field by field and loaded twice, while bad ones
// must throw a LoadError with file, JSON path and reason. The last test goes through a whole
// scene, where the same error has to reach the log.
class ControllerFiles : public ::testing::Test {
protected:
    void SetUp() override {
        Write(
            "anim/fall.clip.json",
            R"({"tracks": [{"property": "rotation", "keys": [[0, [0, 0, 0]], [1, [-90, 0, 0]]]}]})");
        // The position has two numbers where three are needed. Writing it does no harm by itself:
        // the error appears only when a controller refers to this clip.
        Write("anim/broken.clip.json",
              R"({"tracks": [{"property": "position", "keys": [[0, [0, 0]]]}]})");
    }
    void Write(const std::string& relative, const std::string& text) {
        assets.Write(relative, text);
    }

    // Each test gets its own fixture object and with it its own overlay, so files written by one
    // test do not carry over through this member.
    testsupport::AssetOverlay assets{"shardwick-ctrl"};
    const std::string dir = assets.str();
};

TEST_F(ControllerFiles, AGoodFileLoadsOnceWithItsStatesAndDefaults) {
    Write("anim/person.controller.json", R"({
      "parameters": {"isAlerted": false, "isDead": false},
      "default_state": "Idle",
      "states": [{"name": "Dead", "clip": "anim/fall.clip.json", "speed": 1.5}, {"name": "Idle"}],
      "transitions": [{"from": "any", "to": "Dead", "conditions": [["isDead", true]], "exit_time": 0.2}]})");
    const AnimatorController c = AnimatorController::Load("anim/person.controller.json");
    // The second load must compare equal to the first, which is how the test sees that both share
    // one controller.
    EXPECT_TRUE(c == AnimatorController::Load("anim/person.controller.json"));
    EXPECT_EQ(c.file(), "anim/person.controller.json");
    ASSERT_EQ(c->states.size(), 2u);
    // Idle is listed second on purpose: index 1 can only come from "default_state", while falling
    // back to the first state would give 0.
    EXPECT_EQ(c->defaultState, 1);
    // The clip has no name of its own in the JSON, so it takes the file's name without folder and
    // extensions.
    EXPECT_EQ(c->states[0].clip.name(), "fall");
    EXPECT_FLOAT_EQ(c->states[0].speed, 1.5f);
    ASSERT_EQ(c->transitions.size(), 1u);
    // The word "any" is stored as a special constant in place of a state index, so code that
    // indexes states by this field must check for it first.
    EXPECT_EQ(c->transitions[0].from, AnimatorTransition::kAnyState);
    // The exit time is optional. If it were absent, -1 would make the check fail cleanly, since no
    // valid exit time is negative.
    EXPECT_FLOAT_EQ(c->transitions[0].exitTime.value_or(-1.0f), 0.2f);
    EXPECT_EQ(c->FindParameter("isDead"), 1);
}

// An empty path stands for the whole file, as when the text is not JSON at all. The reason is
// matched as a part of the message.
struct BadControllerCase {
    const char* name;
    const char* text;
    const char* path;
    const char* reason;
};

void PrintTo(const BadControllerCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already is a Test, so the parameter is added through the interface alone. The files
// written by its SetUp are there for the cases that name clips.
class BadControllerFile : public ControllerFiles,
                          public ::testing::WithParamInterface<BadControllerCase> {};

TEST_P(BadControllerFile, IsALoadErrorNamingFilePathAndReason) {
    const BadControllerCase& c = GetParam();
    // All cases reuse this one file name. A failed load must therefore leave nothing cached under
    // it, or cases run in one process would meet the error of an earlier one.
    Write("anim/bad.controller.json", c.text);
    try {
        AnimatorController::Load("anim/bad.controller.json");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file(), "anim/bad.controller.json");
        EXPECT_EQ(e.path(), c.path);
        EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
    }
}

// A macro and not a constant, because neighbouring string literals are joined only when they are
// literals. For example, "{" ONE_STATE "}" becomes a complete controller with the single state
// Idle.
#define ONE_STATE R"("states": [{"name": "Idle"}])"

// The two bad clip cases differ in where the path ends. For a clip in its own file it stops at
// /states/0/clip, and the reason carries the clip's file and inner path. For an inline clip the
// path simply runs on into the clip. TransitionToAny shows that "any" is accepted as a source but
// is looked up as an ordinary state name when used as a target.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadControllerFile,
    ::testing::Values(
        BadControllerCase{"NotJson", "{\"states\": [", "", "invalid JSON"},
        BadControllerCase{"NoStates", R"({"states": []})", "/states", "non-empty \"states\""},
        BadControllerCase{"UnknownMember", "{" ONE_STATE R"(, "blend_time": 0.2})", "/blend_time",
                          "unknown member \"blend_time\""},
        BadControllerCase{"StateTwice", R"({"states": [{"name": "Idle"}, {"name": "Idle"}]})",
                          "/states/1/name", "a second state named \"Idle\""},
        BadControllerCase{"StateWithoutName", R"({"states": [{"clip": null}]})", "/states/0",
                          "needs its \"name\""},
        BadControllerCase{"ParameterNotBoolean", R"({"parameters": {"isDead": 0}, )" ONE_STATE "}",
                          "/parameters/isDead", "boolean"},
        BadControllerCase{"UnknownDefaultState", R"({"default_state": "Walk", )" ONE_STATE "}",
                          "/default_state", "no state named \"Walk\" (states: Idle)"},
        BadControllerCase{"TransitionToNowhere",
                          "{" ONE_STATE R"(, "transitions": [{"from": "Idle", "to": "Dead"}]})",
                          "/transitions/0/to", "no state named \"Dead\""},
        BadControllerCase{"TransitionToAny",
                          "{" ONE_STATE R"(, "transitions": [{"from": "Idle", "to": "any"}]})",
                          "/transitions/0/to", "no state named \"any\""},
        BadControllerCase{"TransitionWithoutFrom",
                          "{" ONE_STATE R"(, "transitions": [{"to": "Idle"}]})", "/transitions/0",
                          "needs \"from\""},
        BadControllerCase{
            "UnknownParameter",
            R"({"parameters": {"isDead": false}, )" ONE_STATE
            R"(, "transitions": [{"from": "any", "to": "Idle", "conditions": [["isDaed", true]]}]})",
            "/transitions/0/conditions/0/0", "no parameter named \"isDaed\""},
        BadControllerCase{
            "ConditionValueNotBoolean",
            R"({"parameters": {"isDead": false}, )" ONE_STATE
            R"(, "transitions": [{"from": "any", "to": "Idle", "conditions": [["isDead", "yes"]]}]})",
            "/transitions/0/conditions/0/1", "boolean"},
        BadControllerCase{"NegativeExitTime",
                          "{" ONE_STATE
                          R"(, "transitions": [{"from": "Idle", "to": "Idle", "exit_time": -1}]})",
                          "/transitions/0/exit_time", "0 or more"},
        BadControllerCase{"MissingClipFile",
                          R"({"states": [{"name": "Idle", "clip": "anim/none.clip.json"}]})",
                          "/states/0/clip", "anim/none.clip.json"},
        BadControllerCase{
            "BadClipFile", R"({"states": [{"name": "Idle", "clip": "anim/broken.clip.json"}]})",
            "/states/0/clip",
            "anim/broken.clip.json: /tracks/0/keys/0/1: expected an array of 3 numbers"},
        BadControllerCase{
            "BadInlineClip",
            R"({"states": [{"name": "Idle", "clip": {"tracks": [{"property": "colour", "keys": [[0, 1]]}]}}]})",
            "/states/0/clip/tracks/0/property", "unknown property"}),
    [](const auto& info) { return std::string(info.param.name); });

// The speed is text instead of a number, so the controller fails first and takes the scene down
// with it.
TEST_F(ControllerFiles, ASceneNamingABadControllerFailsToLoadWithTheWholeStory) {
    Write("anim/bad.controller.json", R"({"states": [{"name": "Idle", "speed": "fast"}]})");
    testsupport::Harness h;
    EXPECT_FALSE(h.LoadText(R"({"scene": "Test", "objects": [{"name": "Person",
        "components": [{"type": "Animator", "controller": "anim/bad.controller.json"}]}]})"));
    // The log has to name both ends of the chain: the place in the scene that refers to the
    // controller, and the place inside the controller file that is wrong.
    EXPECT_TRUE(h.Logged("/objects/0/components/0/controller"));
    EXPECT_TRUE(h.Logged("anim/bad.controller.json: /states/0/speed"));
}

} // namespace
