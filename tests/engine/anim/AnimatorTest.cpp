// State machines on a headless engine: a person's death on a short pulse, the scope camera's
// zoom states, transition order and exit times, and frozen time.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "support/Harness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// What the bullet does to a person it strikes: "isDead" up, and down again 0.05 s later.
class DeathPulse : public Behaviour {
public:
    // Must be set before Fire, because the routine uses it without a check at its start.
    Ref<Animator> target;
    void Fire() { StartRoutine(Pulse()); }

private:
    Routine Pulse() {
        target->SetBool("isDead", true);
        co_await wait(0.05f);
        // The target is tested again because frames pass during the wait, and the animator may be
        // gone by the time the routine resumes.
        if (target) target->SetBool("isDead", false);
    }
};

// Dead has no transition of its own leading out, so it holds even when isDead drops while
// isAlerted is still true. Aim turns the body itself and Fall moves only Hips, which is what lets
// the test see whether the body's rotation is restored.
constexpr const char* kPersonScene = R"({"scene": "Test", "objects": [
  {"name": "Person", "children": [{"name": "Hips"}], "components": [{"type": "Animator", "controller": {
    "parameters": {"isAlerted": false, "isDead": false},
    "default_state": "Idle",
    "states": [
      {"name": "Idle"},
      {"name": "Alerted", "clip": {"name": "Aim", "tracks": [
          {"property": "rotation", "keys": [[0, [0, 0, 0]], [0.3, [0, 30, 0]]]}]}},
      {"name": "Dead", "clip": {"name": "Fall", "tracks": [
          {"target": "Hips", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [-90, 0, 0]]]},
          {"target": "Hips", "property": "position", "keys": [[0, [0, 1, 0]], [1, [0, 0.2, 0]]]}]}}],
    "transitions": [
      {"from": "Idle", "to": "Alerted", "conditions": [["isAlerted", true]]},
      {"from": "Alerted", "to": "Idle", "conditions": [["isAlerted", false]]},
      {"from": "any", "to": "Dead", "conditions": [["isDead", true]]}]}}]}]})";

// The person is alerted first, so that death interrupts a state that was animating the body.
TEST(AnimatorStates, AShortDeathPulseEntersTheDeathStateForGood) {
    testsupport::Harness h;
    ASSERT_TRUE(h.LoadText(kPersonScene));
    GameObject& person = *h.Find("Person");
    auto* animator = person.GetComponent<Animator>();
    animator->SetBool("isAlerted", true);
    h.Step();
    ASSERT_EQ(animator->currentState(), "Alerted");

    auto* pulse = person.AddComponent<DeathPulse>();
    pulse->target = animator;
    pulse->Fire();
    // One frame is enough for the routine to raise the parameter and for the animator to act on
    // it.
    h.Step();
    EXPECT_EQ(animator->currentState(), "Dead");
    EXPECT_TRUE(animator->GetBool("isDead"));

    // While the parameter is still up, "any" does not enter Dead again: its clip runs on.
    float last = animator->stateTime();
    // The state's time must grow on every frame, since entering Dead again would set it back. The
    // loop also has to outlast the 0.05 second pulse, as the check after it expects the parameter
    // to be down.
    for (int i = 0; i < 6; ++i) {
        h.Step();
        EXPECT_EQ(animator->currentState(), "Dead");
        EXPECT_GT(animator->stateTime(), last) << "the fall restarted at frame " << i;
        last = animator->stateTime();
    }
    EXPECT_FALSE(animator->GetBool("isDead")) << "the pulse is over";

    // Fall lasts 1 second, so by now the hips hold its last keys: -90 degrees about x and a height
    // of 0.2.
    h.StepSeconds(1.2f);
    EXPECT_EQ(animator->currentState(), "Dead");
    const Transform& hips = h.Find("Person/Hips")->transform();
    EXPECT_NEAR(std::abs(glm::dot(hips.localRotation(), Transform::FromEuler({-90, 0, 0}))), 1.0f,
                1e-5f);
    EXPECT_NEAR(hips.localPosition().y, 0.2f, 1e-5f);
    // Leaving Alerted put the body's own rotation, which Fall does not animate, back at rest.
    EXPECT_NEAR(std::abs(glm::dot(person.transform().localRotation(), glm::quat(1, 0, 0, 0))), 1.0f,
                1e-5f);
}

// The scope camera's controller as the scenes use it, from files.
class ZoomFiles : public ::testing::Test {
protected:
    // The files must exist before the scene is loaded, because the scene names the controller and
    // the controller names the clips.
    void SetUp() override {
        // The first element spells out std::pair so that the list's type can be deduced from it.
        // The plain braces after it take that type and could not supply it themselves.
        for (const auto& [name, fov] :
             {std::pair{"zoom2x", 30.0}, {"zoom4x", 15.0}, {"zoom8x", 7.5}})
            Write(std::string("anim/") + name + ".clip.json",
                  R"({"tracks": [{"property": "field_of_view", "keys": [[0, 60], [0.25, )" +
                      std::to_string(fov) + "]]}]}");
        // There is no default state, and the tests expect to start in Idle, the first one listed.
        // Each zoom state is reached from Idle and leads back only to Idle, so going from one zoom
        // to another passes through it.
        Write("anim/camera_zoom.controller.json", R"({
          "parameters": {"2xZoom": false, "4xZoom": false, "8xZom": false},
          "states": [{"name": "Idle"},
                     {"name": "Zoom2x", "clip": "anim/zoom2x.clip.json"},
                     {"name": "Zoom4x", "clip": "anim/zoom4x.clip.json"},
                     {"name": "Zoom8x", "clip": "anim/zoom8x.clip.json", "speed": 2}],
          "transitions": [
            {"from": "Idle", "to": "Zoom2x", "conditions": [["2xZoom", true]]},
            {"from": "Zoom2x", "to": "Idle", "conditions": [["2xZoom", false]]},
            {"from": "Idle", "to": "Zoom4x", "conditions": [["4xZoom", true]]},
            {"from": "Zoom4x", "to": "Idle", "conditions": [["4xZoom", false]]},
            {"from": "Idle", "to": "Zoom8x", "conditions": [["8xZom", true]]},
            {"from": "Zoom8x", "to": "Idle", "conditions": [["8xZom", false]]}]})");
        ASSERT_TRUE(
            h.LoadText(R"({"scene": "Test", "objects": [{"name": "Main Camera", "components": [
            {"type": "Camera", "field_of_view": 60},
            {"type": "Animator", "controller": "anim/camera_zoom.controller.json"}]}]})"));
        camera = h.Find("Main Camera")->GetComponent<Camera>();
        animator = h.Find("Main Camera")->GetComponent<Animator>();
    }
    void Write(const std::string& relative, const std::string& text) {
        assets.Write(relative, text);
    }

    // Members are built in this order and destroyed in reverse, so the overlay exists before the
    // harness and outlasts it. Keep it declared first.
    testsupport::AssetOverlay assets{"shardwick-anim"};
    testsupport::Harness h;
    Camera* camera = nullptr;
    Animator* animator = nullptr;
};

// The time to reach the target is the clip's 0.25 seconds divided by the state's speed, so the
// state with speed 2 needs 0.125.
struct ZoomCase {
    const char* parameter;
    const char* state;
    float fieldOfView;
    float secondsToReach; // the 8x state plays at double speed
};

void PrintTo(const ZoomCase& c, std::ostream* os) {
    *os << c.parameter;
}

// ZoomFiles already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ScopeZoom : public ZoomFiles, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ScopeZoom, ParameterInStateOutAndTheFieldOfViewFollows) {
    const ZoomCase& c = GetParam();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(animator, nullptr);
    // Shows the starting point before any parameter is set: Idle has no clip, so the camera keeps
    // the 60 from the scene.
    h.Step(2);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);

    animator->SetBool(c.parameter, true);
    EXPECT_TRUE(animator->GetBool(c.parameter));
    // Setting the parameter only stores it, and the state changes in the next frame. That frame
    // shows the clip at time 0, so the camera is still at 60 and starts to move one frame later.
    h.Step();
    EXPECT_EQ(animator->currentState(), c.state);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f) << "a state starts at its clip's first key";
    h.Step();
    EXPECT_LT(camera->fieldOfView, 60.0f);
    EXPECT_GT(camera->fieldOfView, c.fieldOfView) << "zooming takes a moment";
    // The extra 0.05 seconds make up for the clip starting on a frame boundary, so the last key
    // has surely been reached.
    h.StepSeconds(c.secondsToReach + 0.05f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, c.fieldOfView);
    // The parameter is still up and the clip does not loop, so the state stays and its last value
    // holds.
    h.Step(10);
    EXPECT_EQ(animator->currentState(), c.state);
    EXPECT_FLOAT_EQ(camera->fieldOfView, c.fieldOfView);

    animator->SetBool(c.parameter, false);
    h.Step();
    EXPECT_EQ(animator->currentState(), "Idle");
    // Idle has no clip that could write 60, so the value comes from the animator putting back what
    // the zoom clip had changed.
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f) << "the rest value comes back";
}

// The parameter names must match the controller's text letter for letter, 8xZom included. An
// unknown name is only logged, and the state would then never change.
INSTANTIATE_TEST_SUITE_P(Cases, ScopeZoom,
                         ::testing::Values(ZoomCase{"2xZoom", "Zoom2x", 30.0f, 0.25f},
                                           ZoomCase{"4xZoom", "Zoom4x", 15.0f, 0.25f},
                                           ZoomCase{"8xZom", "Zoom8x", 7.5f, 0.125f}),
                         [](const auto& info) { return std::string(info.param.state); });

TEST_F(ZoomFiles, TimeScaleZeroFreezesTheZoomButParametersStillCount) {
    h.Step();
    animator->SetBool("2xZoom", true);
    h.StepSeconds(0.1f);
    const float midway = camera->fieldOfView;
    // After about 0.1 of 0.25 seconds the view is near 48. Had it already reached 30, the check
    // under frozen time would prove nothing.
    ASSERT_GT(midway, 30.0f);
    Time::SetTimeScale(0.0f);
    h.Step(20);
    EXPECT_FLOAT_EQ(camera->fieldOfView, midway);
    animator->SetBool("2xZoom", false);
    // With time standing still a frame still evaluates transitions and restores rest values. Only
    // the clip's clock stops.
    h.Step();
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(ZoomFiles, UnknownParametersAreReportedOnceAndChangeNothing) {
    // Set twice so that the count below can show that the second call adds no further line.
    animator->SetBool("16xZoom", true);
    animator->SetBool("16xZoom", true);
    EXPECT_FALSE(animator->GetBool("16xZoom"));
    h.Step();
    EXPECT_EQ(animator->currentState(), "Idle");
    int lines = 0;
    for (const std::string& line : h.Logs())
        lines += line.find("\"16xZoom\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(AnimatorStates, TransitionsGoInOrderAndWaitForTheirExitTime) {
    // Both transitions out of Fire hold at the same moment, so only their order decides between
    // First and Second. The clips have no tracks and serve purely as clocks of 1 second. Cycle's
    // way out has no conditions and depends on its exit time alone.
    testsupport::Harness h;
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [{"name": "Gun", "components": [
      {"type": "Animator", "controller": {
        "parameters": {"go": false},
        "states": [
          {"name": "Fire", "clip": {"length": 1.0, "tracks": []}},
          {"name": "First"}, {"name": "Second"}, {"name": "Cycle", "clip": {"loop": true, "length": 1.0, "tracks": []}}],
        "transitions": [
          {"from": "Fire", "to": "First", "conditions": [["go", true]], "exit_time": 0.5},
          {"from": "Fire", "to": "Second", "conditions": [["go", true]], "exit_time": 0.5},
          {"from": "First", "to": "Cycle", "conditions": [["go", false]]},
          {"from": "Cycle", "to": "Fire", "exit_time": 0.75}]}}]}]})"));
    auto* animator = h.Find("Gun")->GetComponent<Animator>();
    animator->SetBool("go", true);
    // The condition has held from the start, so at 0.4 only the exit time of 0.5 holds the
    // transition back. The next 0.2 seconds bring the total to 0.6 and let it through.
    h.StepSeconds(0.4f);
    EXPECT_EQ(animator->currentState(), "Fire") << "half the clip has not played yet";
    h.StepSeconds(0.2f);
    EXPECT_EQ(animator->currentState(), "First") << "the first transition that holds is taken";

    // First stays put while "go" is up, since its only way out needs it to be false.
    animator->SetBool("go", false);
    h.Step();
    ASSERT_EQ(animator->currentState(), "Cycle");
    h.StepSeconds(0.6f);
    EXPECT_EQ(animator->currentState(), "Cycle");
    // Together with the 0.6 before it this makes 0.8, past the exit time of 0.75. "go" is now
    // false, so Fire is not left again.
    h.StepSeconds(0.2f);
    EXPECT_EQ(animator->currentState(), "Fire");
}

} // namespace
