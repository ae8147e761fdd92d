// Button press rules, played through the input feed the way a finger plays them.
#include "engine/ui/Button.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using engine::ButtonLook;
using testsupport::Harness;

// One log for the bound action and the run-time listeners, so the order of its entries is the
// order in which they ran. SetUp empties it for each test.
std::vector<std::string> g_clicks;

// A scene-bound press action, to check that bound actions run before run-time listeners.
class ClickLog : public engine::Behaviour {
public:
    // The scene reaches this by name, through the "@Clicks#ClickLog.Count" entry in A's on_click
    // list.
    void Count() { g_clicks.push_back("action"); }
};

// Screen 1280 x 720, canvas scale 1. Centres: A (340, 360), Under / Over (640, 360),
// Blocked (940, 360) under the image Shield, Off (640, 160) inactive, Dead (340, 160) not
// interactable, High (640, 560) on a canvas of higher sort order than Low's, same place.
constexpr const char* kScene = R"({"scene": "Test", "objects": [
  {"name": "Clicks", "components": [{"type": "ClickLog"}]},
  {"name": "Top", "components": [{"type": "Canvas", "sort_order": 5}], "children": [
    {"name": "High", "components": [
      {"type": "RectTransform", "anchored_position": [0, 200], "size_delta": [200, 100]},
      {"type": "Image"}, {"type": "Button"}]}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "A", "components": [
      {"type": "RectTransform", "anchored_position": [-300, 0], "size_delta": [200, 100]},
      {"type": "Image"}, {"type": "Button", "on_click": ["@Clicks#ClickLog.Count"]}],
     "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
        {"type": "Text", "text": "Play"}]}]},
    {"name": "Under", "components": [
      {"type": "RectTransform", "size_delta": [200, 100]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Over", "components": [
      {"type": "RectTransform", "size_delta": [200, 100]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Blocked", "components": [
      {"type": "RectTransform", "anchored_position": [300, 0], "size_delta": [200, 100]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Shield", "components": [
      {"type": "RectTransform", "anchored_position": [300, 0], "size_delta": [220, 120]},
      {"type": "Image", "color": [0, 0, 0, 0.5]}]},
    {"name": "Off", "active": false, "components": [
      {"type": "RectTransform", "anchored_position": [0, -200], "size_delta": [200, 100]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Dead", "components": [
      {"type": "RectTransform", "anchored_position": [-300, -200], "size_delta": [200, 100]},
      {"type": "Image"}, {"type": "Button", "interactable": false}]}]},
  {"name": "Low", "components": [{"type": "Canvas"}], "children": [
    {"name": "LowButton", "components": [
      {"type": "RectTransform", "anchored_position": [0, 200], "size_delta": [200, 100]},
      {"type": "Image"}, {"type": "Button"}]}]}
]})";

// SetUp runs for each test but the registry is shared by the process, so call_once keeps the class
// from being registered twice.
void RegisterTestClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::ClassRegistry::Register<ClickLog>("ClickLog").Operation("Count", &ClickLog::Count);
    });
}

// An empty log gives an empty string, which is how the tests say that nothing fired.
std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v)
        out += (out.empty() ? "" : ",") + s;
    return out;
}

// Members are public so that the lambdas in the press cases, which get a Buttons reference, can
// change the scene.
class Buttons : public ::testing::Test {
public:
    void SetUp() override {
        // The size is set before the scene loads, because the touch points in the tests are worked
        // out for 1280 x 720.
        engine::Screen::SetSize(1280, 720);
        // Has to come before LoadText, as the scene names ClickLog as a component type.
        RegisterTestClasses();
        g_clicks.clear();
        ASSERT_TRUE(h.LoadText(kScene));
        // Off and Dead get listeners as well: a click that wrongly reached them would show up in
        // the log under their name.
        for (const char* name :
             {"High", "A", "Under", "Over", "Blocked", "Off", "Dead", "LowButton"})
            button(name)->AddListener([name] { g_clicks.push_back(name); });
        h.Step();
    }
    void TearDown() override { engine::Screen::SetSize(1280, 720); }

    // Walks the tree with a stack, without looking at the active flag, so Off is found too. The
    // last root and the last child are visited first, which would decide between objects of the
    // same name. Gives null if there is no match.
    engine::GameObject* object(const char* name) {
        std::vector<engine::GameObject*> stack;
        for (const auto& r : h.world().roots())
            stack.push_back(r.get());
        while (!stack.empty()) {
            engine::GameObject* o = stack.back();
            stack.pop_back();
            if (o->name() == name) return o;
            for (const auto& c : o->children())
                stack.push_back(c.get());
        }
        return nullptr;
    }
    // The name must exist in the scene, as the result of object() is used without a null check.
    engine::Button* button(const char* name) {
        return object(name)->GetComponent<engine::Button>();
    }

    Harness h;
};

// One finger's press from touch to release, with the clicks expected from it. The two optional
// hooks change the scene before the touch or just before the release.
struct PressCase {
    const char* name;
    glm::vec2 down;
    std::vector<glm::vec2> moves; // each followed by a frame
    glm::vec2 up;
    // The whole log joined with commas; an empty string means no click at all.
    const char* clicks;
    std::function<void(Buttons&)> before = nullptr; // after loading
    std::function<void(Buttons&)> whileHeld = nullptr;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

// Adding the parameter to the plain fixture lets TEST_F and TEST_P share the same scene and
// helpers.
class PressRules : public Buttons, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressRules, FireOnlyOnReleaseOverThePressedButton) {
    const PressCase& c = GetParam();
    // No frame runs between this hook and the touch, so the change has to count for the very next
    // press.
    if (c.before) c.before(*this);
    h.TouchDown(0, c.down.x, c.down.y);
    h.Step();
    for (glm::vec2 m : c.moves) {
        h.TouchMove(0, m.x, m.y);
        h.Step();
    }
    // The finger is still down and no frame follows before the release, so the button must look at
    // its state when the click is due, not only when it was pressed.
    if (c.whileHeld) c.whileHeld(*this);
    h.TouchUp(0, c.up.x, c.up.y);
    h.Step(2);
    // Comparing the whole log catches extra clicks and a wrong order as well as missing ones.
    EXPECT_EQ(Joined(g_clicks), c.clicks);
}

// A is 200 x 100 around (340, 360), so it spans x 240 to 440 and y 310 to 410; (250, 320) and
// (430, 400) are both inside, near opposite corners. Over comes after Under in the scene and so
// lies on top of it. The points (640, 700) and (700, 700) are on no button.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PressRules,
    ::testing::Values(
        PressCase{"release over the same button fires, bound actions first",
                  {340, 360},
                  {},
                  {340, 360},
                  "action,A"},
        PressCase{
            "release elsewhere on the same button fires", {250, 320}, {}, {430, 400}, "action,A"},
        PressCase{"release off the button does not fire", {340, 360}, {}, {640, 700}, ""},
        PressCase{"release over another button fires neither", {340, 360}, {}, {640, 360}, ""},
        PressCase{"press on nothing, release on a button", {640, 700}, {}, {340, 360}, ""},
        PressCase{"dragged off and back fires",
                  {340, 360},
                  {{700, 700}, {345, 365}},
                  {345, 365},
                  "action,A"},
        PressCase{"topmost of overlapping siblings", {640, 360}, {}, {640, 360}, "Over"},
        PressCase{"an image above shields the button", {940, 360}, {}, {940, 360}, ""},
        PressCase{"an inactive button is never hit", {640, 160}, {}, {640, 160}, ""},
        PressCase{"a non-interactable button never fires", {340, 160}, {}, {340, 160}, ""},
        PressCase{"higher canvas sort order is on top", {640, 560}, {}, {640, 560}, "High"},
        PressCase{"an inactive button lets the touch through",
                  {640, 360},
                  {},
                  {640, 360},
                  "Under",
                  [](Buttons& b) { b.object("Over")->SetActive(false); }},
        PressCase{"a non-interactable button still covers the one below",
                  {640, 360},
                  {},
                  {640, 360},
                  "",
                  [](Buttons& b) { b.button("Over")->interactable = false; }},
        PressCase{"an image that takes no taps shields nothing",
                  {940, 360},
                  {},
                  {940, 360},
                  "Blocked",
                  [](Buttons& b) {
                      // The image stays enabled and only stops taking touches, so the press goes
                      // through to Blocked.
                      b.object("Shield")->GetComponent<engine::Image>()->raycastTarget = false;
                  }},
        PressCase{"a disabled image shields nothing",
                  {940, 360},
                  {},
                  {940, 360},
                  "Blocked",
                  [](Buttons& b) {
                      // Here the component is switched off while its object stays active.
                      b.object("Shield")->GetComponent<engine::Image>()->SetEnabled(false);
                  }},
        PressCase{"made non-interactable while held",
                  {340, 360},
                  {},
                  {340, 360},
                  "",
                  nullptr,
                  [](Buttons& b) { b.button("A")->interactable = false; }},
        PressCase{"deactivated while held",
                  {340, 360},
                  {},
                  {340, 360},
                  "",
                  nullptr,
                  [](Buttons& b) { b.object("A")->SetActive(false); }}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in test names, so "dragged off
        // and back fires" becomes "dragged_off_and_back_fires".
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Touch and release are both queued before the first Step, so no frame ever sees the finger
// resting on the button.
TEST_F(Buttons, ATapWithinOneFrameStillFires) {
    h.TouchDown(0, 340, 360);
    h.TouchUp(0, 340, 360);
    h.Step(2);
    EXPECT_EQ(Joined(g_clicks), "action,A");
}

// Finger 1 lifts first, so High is logged before A although A was pressed first: each finger keeps
// its own pressed button, and the click comes with the release.
TEST_F(Buttons, TwoFingersPressTwoButtons) {
    h.TouchDown(0, 340, 360);
    h.TouchDown(1, 640, 560);
    h.Step();
    h.TouchUp(1, 640, 560);
    h.Step();
    h.TouchUp(0, 340, 360);
    h.Step();
    EXPECT_EQ(Joined(g_clicks), "High,action,A");
}

TEST_F(Buttons, LookFollowsTheHeldFingerAndTheInteractableFlag) {
    engine::Button* a = button("A");
    auto* image = object("A")->GetComponent<engine::Image>();
    EXPECT_EQ(a->look(), ButtonLook::Normal);
    h.TouchDown(0, 340, 360);
    h.Step();
    EXPECT_EQ(a->look(), ButtonLook::Pressed);
    EXPECT_EQ(image->drawColor(), a->pressedColor);
    // The finger leaves A without lifting. The look goes back to normal, but the press is kept, as
    // the return below shows.
    h.TouchMove(0, 700, 700);
    h.Step();
    EXPECT_EQ(a->look(), ButtonLook::Normal);
    h.TouchMove(0, 340, 360);
    h.Step();
    EXPECT_EQ(a->look(), ButtonLook::Pressed);
    h.TouchUp(0, 340, 360);
    h.Step();
    EXPECT_EQ(a->look(), ButtonLook::Normal);
    // Dead is non-interactable from the scene on, so it looks disabled without ever being touched.
    EXPECT_EQ(button("Dead")->look(), ButtonLook::Disabled);
    EXPECT_EQ(object("Dead")->GetComponent<engine::Image>()->drawColor(),
              button("Dead")->disabledColor);
}

TEST_F(Buttons, HarnessTapsActiveButtonsByNameAndReadsLabels) {
    EXPECT_TRUE(h.Tap("Over"));
    EXPECT_TRUE(h.Tap("UI/A"));
    EXPECT_FALSE(h.Tap("Off"));   // inactive
    EXPECT_FALSE(h.Tap("Label")); // no button there
    EXPECT_FALSE(h.Tap("Nowhere"));
    // Tap reports that it found an active button to tap, not that a click followed: Blocked adds
    // nothing to the log.
    EXPECT_TRUE(h.Tap("Blocked")); // taps like a finger: the shield takes it
    EXPECT_EQ(Joined(g_clicks), "Over,action,A");
    EXPECT_EQ(h.Label("Label"), "Play");
    // The text belongs to A's child, and Label does not search below the object it is given.
    EXPECT_EQ(h.Label("A"), "");
}

// With the Clicks object destroyed, the bound action has nothing to call. It is passed over
// without stopping the run-time listener, so the log holds "A" alone.
TEST_F(Buttons, ABoundActionWhoseTargetIsGoneIsSkipped) {
    h.world().DestroyImmediate(*object("Clicks"));
    ASSERT_TRUE(h.Tap("A"));
    EXPECT_EQ(Joined(g_clicks), "A");
}

} // namespace
