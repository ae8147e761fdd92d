#include "app/MenuRoute.h"

#include "app/SceneLookup.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "menus/UIWeaponSelection.h"

#include <optional>

namespace app {

void MenuRoute::Begin(int level, int weapon, bool menuShowing) {
    level_ = level;
    weapon_ = weapon;
    menuLoaded_ = menuShowing;
    lockedFrames_ = 0;
    settleFrames_ = 0;
    screen_ = Screen::Scene;
    screenSince_ = -1.0; // set on the first step
}

void MenuRoute::SceneLoaded(const std::string& name) {
    if (name == "Mainmenu") menuLoaded_ = true;
}

const char* MenuRoute::where() const {
    switch (screen_) {
    case Screen::Scene:
        return "the main-menu scene did not load";
    case Screen::MainMenu:
        return "the main menu did not lead on";
    case Screen::Weapons:
        return "weapon selection did not lead on";
    case Screen::Levels:
        return "level selection did not lead on";
    case Screen::Done:
        break;
    }
    return "the menus did not lead on";
}

void MenuRoute::Go(Screen screen, double now) {
    screen_ = screen;
    screenSince_ = now;
    lockedFrames_ = 0;
}

bool MenuRoute::Tap(const engine::World& world, TouchDriver& finger, const engine::Button* button) {
    const std::optional<glm::vec2> at = button ? PressPointOf(world, *button) : std::nullopt;
    if (!at) return false;
    finger.Tap(*at);
    // Down, up, and the frame whose event pass runs the press.
    settleFrames_ = 3;
    return true;
}

MenuRoute::Status MenuRoute::Step(const engine::World& world, TouchDriver& finger, double now) {
    if (screen_ == Screen::Done) return Status::Chosen;
    if (screenSince_ < 0.0) screenSince_ = now;
    if (finger.busy()) return Status::Walking;
    if (settleFrames_ > 0) {
        --settleFrames_;
        return Status::Walking;
    }
    if (now - screenSince_ > screenTimeout) return Status::Stuck;

    switch (screen_) {
    case Screen::Scene:
        if (menuLoaded_) Go(Screen::MainMenu, now);
        return Status::Walking;
    case Screen::MainMenu:
        // Covered by the loading screen (or an advert) until it goes: no point to press.
        if (Tap(world, finger, FindActiveButton(world, "btnPlay"))) Go(Screen::Weapons, now);
        return Status::Walking;
    case Screen::Weapons:
        return StepWeapons(world, finger, now);
    case Screen::Levels:
        return StepLevels(world, finger);
    case Screen::Done:
        break;
    }
    return Status::Chosen;
}

MenuRoute::Status MenuRoute::StepWeapons(const engine::World& world, TouchDriver& finger,
                                         double now) {
    const engine::Button* select = FindActiveButton(world, "btnSelect");
    if (!select) return Status::Walking; // the screen is not up yet
    // The carousel shows one weapon at a time; its index is the one on display.
    const int shown = game::UIWeaponSelection::selectWeapon;
    if (shown != weapon_) {
        Tap(world, finger, FindActiveButton(world, shown < weapon_ ? "btnNext" : "btnPrev"));
        return Status::Walking;
    }
    // A locked weapon cannot be selected; level selection is still a tap away.
    const engine::Button* go =
        select->pressable() ? select : FindActiveButton(world, "btnDirectLevel");
    if (Tap(world, finger, go)) Go(Screen::Levels, now);
    return Status::Walking;
}

MenuRoute::Status MenuRoute::StepLevels(const engine::World& world, TouchDriver& finger) {
    const engine::Button* button = FindActiveButton(world, "btnLevel" + std::to_string(level_));
    if (!button) return Status::Walking;
    if (!button->pressable()) {
        // The screen sets its buttons as it first runs: locked only if it stays so.
        return ++lockedFrames_ >= 10 ? Status::Locked : Status::Walking;
    }
    lockedFrames_ = 0;
    if (!Tap(world, finger, button)) return Status::Walking;
    screen_ = Screen::Done;
    return Status::Chosen;
}

} // namespace app
