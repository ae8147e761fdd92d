// MenuRoute: the pilot's way from the main menu to a level, as a player goes: wait for the main
// menu to come up and for the loading screen over it to go, tap "btnPlay", step the weapon
// carousel with "btnPrev" and "btnNext" to the weapon wanted, tap "btnSelect" — or, while that
// weapon is still locked and cannot be selected, "btnDirectLevel", which goes on to level
// selection with the weapon as it is — then tap the level's button "btnLevel1" ... "btnLevel15".
// A locked level's button cannot be pressed; the route says so and leaves the choice to its
// caller. Every step is a tap through the finger's input feed at a point nothing covers.
// Depends on: engine core (World, Log), ui (Button), TouchDriver, SceneLookup, UIWeaponSelection
// (the weapon on display, read only).
#pragma once

#include "app/TouchDriver.h"

#include <string>

namespace engine {
class Button;
class World;
} // namespace engine

namespace app {

class MenuRoute {
public:
    enum class Status {
        Walking, // on the way
        Chosen,  // the level's button was tapped: the gameplay scene is loading
        Locked,  // level selection shows the level locked
        Stuck,   // a screen did not lead on (see where())
    };

    // Sets out for `level` with `weapon`. `menuShowing`: the main-menu scene is loaded now;
    // otherwise the route waits for it to load.
    void Begin(int level, int weapon, bool menuShowing);
    void SceneLoaded(const std::string& name);
    // One frame of the way; `now` is unscaled time. Taps go through `finger`.
    Status Step(const engine::World& world, TouchDriver& finger, double now);
    // The screen the route is on, for a report ("the main menu", "weapon selection", ...).
    const char* where() const;

    // Seconds of unscaled time a screen may take to lead on before the route gives up.
    double screenTimeout = 30.0;

private:
    enum class Screen { Scene, MainMenu, Weapons, Levels, Done };
    void Go(Screen screen, double now);
    // Taps the button where a finger can press it; false while it is covered or not pressable.
    bool Tap(const engine::World& world, TouchDriver& finger, const engine::Button* button);
    Status StepWeapons(const engine::World& world, TouchDriver& finger, double now);
    Status StepLevels(const engine::World& world, TouchDriver& finger);

    int level_ = 1;
    int weapon_ = 0;
    Screen screen_ = Screen::Done;
    bool menuLoaded_ = false;
    double screenSince_ = 0.0; // unscaled
    int settleFrames_ = 0;     // frames to let a tap's press take effect
    int lockedFrames_ = 0;     // frames the level's button has been seen locked
};

} // namespace app
