// The scope button: the zoom table, the camera's magnification, the pistol's note and the
// interplay of a pause with the zoom, seen through the overlay's drawing commands.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Overlay.h"
#include "game/GameClasses.h"
#include "support/Harness.h"
#include "weapon/Crosshairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using game::Crosshairs;

// A rifle model with the parts the zoom hides ("Gun", "Character", "Hand", "Dummy02" and one that
// is never touched).
std::string Weapon(const std::string& name, bool active) {
    // The active flag is written for the weapon's root alone. The parts carry none, so a part's
    // own flag can be checked apart from whether its weapon is the one in hand.
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "children": [{"name": "Gun"}, {"name": "Character"}, {"name": "Hand"},
                             {"name": "Dummy02"}, {"name": "Sling"}]})";
}

// The player with weapon `weaponInHand` (0..3) shown, the scope button, the crosshair overlay
// and the three scope picture objects, all shown at first.
std::string Scene(int weaponInHand) {
    // Object names count from one while `w` counts from zero: weapon 0 is the object "1" and
    // weapon 3 is "4". The comma goes in front of every weapon but the first, because JSON allows
    // no stray comma in an array.
    std::string weapons;
    for (int w = 0; w < 4; ++w)
        weapons += (w ? ", " : "") + Weapon(std::to_string(w + 1), w == weaponInHand);
    // Both "Guns" lists leave out object "1", the pistol. List entry 0 is therefore weapon 1, and
    // it lines up with entry 0 of the pictures and textures (2x). Reordering one list without the
    // others would pair a rifle with another rifle's scope.
    return R"({"scene": "Test", "objects": [
  {"name": "Player", "children": [
    {"name": "Rig"},
    {"name": "Main Camera", "components": [
       {"type": "Camera", "field_of_view": 60},
       {"type": "Animator", "controller": "anim/zoom.controller.json"}],
     "children": [{"name": "GunAndHands", "children": [)" +
           weapons + R"(]}]}]},
  {"name": "Hud", "components": [{"type": "Canvas"},
     {"type": "Crosshairs", "crosshairTexture": "textures/crosshair.png",
      "Guns": ["@Player/Main Camera/GunAndHands/2", "@Player/Main Camera/GunAndHands/3",
               "@Player/Main Camera/GunAndHands/4"],
      "Scope": ["textures/scope_2x.png", "textures/scope_4x.png", "textures/scope_8x.png"]}],
   "children": [
    {"name": "Scope2", "components": [{"type": "RectTransform"}]},
    {"name": "Scope4", "components": [{"type": "RectTransform"}]},
    {"name": "Scope8", "components": [{"type": "RectTransform"}]},
    {"name": "btnscope", "components": [
       {"type": "RectTransform", "anchored_position": [500, 0], "size_delta": [120, 120]},
       {"type": "Image"}, {"type": "Button"},
       {"type": "Scope_On_Off", "mainCamera": "@Player/Main Camera#Animator",
        "Guns": ["@Player/Main Camera/GunAndHands/2", "@Player/Main Camera/GunAndHands/3",
                 "@Player/Main Camera/GunAndHands/4"],
        "Scope_Image": ["@Hud/Scope2", "@Hud/Scope4", "@Hud/Scope8"],
        "Note_MessgeSe": "prefabs/note_pistol.json"}]}]}
]})";
}

class Scope : public ::testing::Test {
protected:
    // `Crosshairs::Scope_On` is static and outlives a scene, so a test has to start from the reset
    // state whatever ran before it.
    void SetUp() override { game::ResetSharedState(); }
    void TearDown() override {
        // The time scale is global too. Left at 0 it would keep the next test paused.
        engine::Time::SetTimeScale(1.0f);
        game::ResetSharedState();
    }

    // The ASSERT needs a function returning void, which is why this helper reports a failed load
    // through the test framework and not by a return value.
    void Load(int weaponInHand) {
        ASSERT_TRUE(h.LoadText(Scene(weaponInHand)));
        // The overlay draws during a frame, so `Drawn()` has nothing of this scene to report until
        // one has run.
        h.Step();
    }
    // Takes the zero-based weapon number and adds one for the object name. Inside the fixture this
    // hides the free function of the same name, which builds the JSON text.
    engine::GameObject* Weapon(int w) {
        return h.world().FindRoot("Player")->FindChild("Main Camera/GunAndHands/" +
                                                       std::to_string(w + 1));
    }
    // Reads the part's own flag, not its parents'. The part must exist, since the found pointer is
    // used unchecked; a test that destroys a part must not ask for it here.
    bool PartShown(int w, const char* part) { return Weapon(w)->FindChild(part)->activeSelf(); }
    engine::Animator& CameraMachine() const {
        return *h.Find("Player/Main Camera")->GetComponent<engine::Animator>();
    }
    float FieldOfView() const {
        return h.Find("Player/Main Camera")->GetComponent<engine::Camera>()->fieldOfView;
    }
    // The pictures the overlay drew in the last frame, by file.
    std::vector<std::string> Drawn() const {
        // Order and repeats are kept. Comparing the result with a one-element list therefore also
        // proves that nothing else was drawn and that the picture was not drawn twice.
        std::vector<std::string> files;
        for (const engine::GuiCommand& c : engine::GUI::Commands())
            files.push_back(c.texture.file());
        return files;
    }
    // The tap runs frames of its own: tests read `Drawn()` straight after it, with no step
    // between, and expect the new picture.
    void Press() { ASSERT_TRUE(h.Tap("btnscope")); }

    testsupport::Harness h;
};

struct ZoomRow {
    int weapon;
    // Must match the controller's parameter letter for letter, "8xZom" included.
    const char* parameter;
    std::vector<const char*> hidden;
    const char* picture;      // scope picture object that zooming out hides
    const char* scopeTexture; // what the overlay draws while zoomed
    float magnification;
};

// Weapon 0 has no row because it sets no zoom parameter; the pistol test covers it.
const ZoomRow kRows[] = {
    {1, "2xZoom", {"Character"}, "Hud/Scope2", "textures/scope_2x.png", 2.0f},
    {2, "4xZoom", {"Gun", "Character"}, "Hud/Scope4", "textures/scope_4x.png", 4.0f},
    {3, "8xZom", {"Hand", "Dummy02"}, "Hud/Scope8", "textures/scope_8x.png", 8.0f},
};

TEST_F(Scope, EachRifleZoomsByItsMagnificationAndBack) {
    const std::vector<const char*> allParts = {"Gun", "Character", "Hand", "Dummy02", "Sling"};
    // Half of the scene's 60 degree view, as a tangent: about 0.577. Magnification is the ratio of
    // half-angle tangents, not of the angles. At 2x the tangent falls to 0.289, which is a view of
    // about 32.2 degrees and not 30.
    const float halfFov = std::tan(30.0f * 3.14159265f / 180.0f);
    for (const ZoomRow& row : kRows) {
        SCOPED_TRACE(row.parameter);
        // `SetUp` runs once for the whole test, so the rows after the first need their own reset
        // before a new scene is loaded.
        game::ResetSharedState();
        Load(row.weapon);
        EXPECT_EQ(Drawn(), std::vector<std::string>{"textures/crosshair.png"});

        Press();
        EXPECT_TRUE(Crosshairs::Scope_On);
        EXPECT_TRUE(CameraMachine().GetBool(row.parameter));
        for (const char* part : allParts) {
            // Searching for a `string_view` compares the text. With a plain `const char*` the
            // search would compare addresses, and equal literals need not share one.
            const bool hidden = std::find(row.hidden.begin(), row.hidden.end(),
                                          std::string_view(part)) != row.hidden.end();
            EXPECT_EQ(PartShown(row.weapon, part), !hidden) << part;
        }
        EXPECT_TRUE(h.Find(row.picture)) << "zooming in leaves the picture object alone";
        // Gives the camera's animation time to arrive at the zoomed value before it is measured.
        h.StepSeconds(0.5f);
        EXPECT_NEAR(halfFov / std::tan(FieldOfView() * 0.5f * 3.14159265f / 180.0f),
                    row.magnification, 1e-3f);
        EXPECT_EQ(Drawn(), std::vector<std::string>{row.scopeTexture});

        Press();
        EXPECT_FALSE(Crosshairs::Scope_On);
        EXPECT_FALSE(CameraMachine().GetBool(row.parameter));
        for (const char* part : allParts)
            EXPECT_TRUE(PartShown(row.weapon, part)) << part;
        // A picture object that has been hidden is one `Find` no longer returns, so the null
        // result is the check.
        EXPECT_FALSE(h.Find(row.picture));
        // The way back gets a single frame after the tap, not half a second: the view has to be at
        // 60 degrees by then.
        h.Step();
        EXPECT_FLOAT_EQ(FieldOfView(), 60.0f);
        EXPECT_EQ(Drawn(), std::vector<std::string>{"textures/crosshair.png"});
        // Looks at all three parameters, so a press that switched on another rifle's zoom is
        // caught as well.
        for (const char* other : {"2xZoom", "4xZoom", "8xZom"})
            EXPECT_FALSE(CameraMachine().GetBool(other));
    }
}

TEST_F(Scope, ThePistolShowsANoteAndHidesTheCrosshairUntilPressedAgain) {
    Load(0);
    Press();
    EXPECT_TRUE(Crosshairs::Scope_On);
    // The note is looked up as a root object: it is expected to stand on its own in the world, not
    // under the button that made it.
    engine::GameObject* note = h.world().FindRoot("NotePistol");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->transform().position(), glm::vec3(0.0f));
    // `glm::quat` takes w first, so this is the identity rotation.
    EXPECT_EQ(note->transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    for (const char* p : {"2xZoom", "4xZoom", "8xZom"})
        EXPECT_FALSE(CameraMachine().GetBool(p));
    EXPECT_TRUE(Drawn().empty()) << "no rifle in hand: neither scope nor crosshair";
    EXPECT_FLOAT_EQ(FieldOfView(), 60.0f);

    // Long enough for the note to have run out. The scope request outlasts it, which is why a
    // second press is still needed to bring the crosshair back.
    h.StepSeconds(2.1f);
    EXPECT_EQ(h.world().FindRoot("NotePistol"), nullptr) << "the note removes itself";
    Press();
    EXPECT_FALSE(Crosshairs::Scope_On);
    EXPECT_EQ(Drawn(), std::vector<std::string>{"textures/crosshair.png"});
}

// Two states are at work here: the static `Scope_On`, which selects what the overlay draws, and
// the camera machine's "4xZoom", which sets the view. A press flips both, but a pause clears just
// the first, so they can drift apart.
TEST_F(Scope, APauseDropsTheScopeRequestButKeepsTheZoom) {
    Load(2);
    Press();
    ASSERT_TRUE(CameraMachine().GetBool("4xZoom"));

    engine::Time::SetTimeScale(0.0f);
    // The request is dropped by a frame that runs while time stands still. Setting the scale alone
    // would change nothing.
    h.Step();
    EXPECT_TRUE(Drawn().empty()) << "nothing is drawn while paused";
    EXPECT_FALSE(Crosshairs::Scope_On);
    EXPECT_TRUE(CameraMachine().GetBool("4xZoom"));

    engine::Time::SetTimeScale(1.0f);
    h.Step();
    EXPECT_EQ(Drawn(), std::vector<std::string>{"textures/crosshair.png"})
        << "crosshair over the zoomed view";

    // From here each press flips both, out of step: the scope over the unzoomed view...
    Press();
    EXPECT_TRUE(Crosshairs::Scope_On);
    EXPECT_FALSE(CameraMachine().GetBool("4xZoom"));
    EXPECT_EQ(Drawn(), std::vector<std::string>{"textures/scope_4x.png"});
    // The picture is hidden although `Scope_On` has just become true. The press chooses between
    // zooming in and out by the machine's parameter, not by the overlay's flag.
    EXPECT_FALSE(h.Find("Hud/Scope4"));
    // ...and the crosshair over the zoomed one.
    Press();
    EXPECT_FALSE(Crosshairs::Scope_On);
    EXPECT_TRUE(CameraMachine().GetBool("4xZoom"));
    EXPECT_EQ(Drawn(), std::vector<std::string>{"textures/crosshair.png"});

    // A pause that falls while unzoomed puts them back in step.
    Press();
    // Before this pause the flag is true and the zoom false. Clearing the flag makes both false,
    // so the next press turns both true together.
    engine::Time::SetTimeScale(0.0f);
    h.Step();
    engine::Time::SetTimeScale(1.0f);
    Press();
    EXPECT_TRUE(Crosshairs::Scope_On);
    EXPECT_TRUE(CameraMachine().GetBool("4xZoom"));
}

TEST_F(Scope, AMissingPartStopsTheZoomRuleAtThatStep) {
    Load(2);
    // Destroyed at once, so the part is already gone when the press looks for it. "Gun" is chosen
    // because the 4x rule hides it before "Character".
    h.world().DestroyImmediate(*Weapon(2)->FindChild("Gun"));
    Press();
    // The parameter is set before the parts are handled, so the camera still zooms when a part is
    // missing.
    EXPECT_TRUE(CameraMachine().GetBool("4xZoom"));
    EXPECT_TRUE(PartShown(2, "Character")) << "parts after the missing one are not touched";
}

} // namespace
