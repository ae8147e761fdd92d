// Weapons: the player's weapons, one row each, numbered as the weapon choice counts them
// (PPs::sttcSelectedWeaponNumber, the command line's --weapon): the model under "GunAndHands",
// the clips it plays, the scope's zoom, field of view and picture, the name a player reads, the
// highest level that unlocks it and the reward videos that unlock it sooner. Every class that acts
// on a weapon reads it from here (the weapon in hand, the weapon selection, the command line), so
// a weapon is added in one row (and its model, clips and pictures in the content).
// Depends on: PPs (the stored reward counts).
#pragma once

#include "progress/PPs.h"

#include <iterator>
#include <string>

namespace game {

struct Weapon {
    const char* name;          // as a player reads it
    const char* model;         // its object under "GunAndHands" (PlayerTendency's Gun1, Gun2, ...)
    const char* fireClip;      // played on the model for every shot
    const char* idleClip;      // played when the model is shown and after the bolt; null: none
    const char* boltClip;      // played 1.5 s after a shot, with the reload sound; null: none
    const char* zoomParameter; // the camera state machine's zoom parameter; null: no scope
    float zoomFieldOfView;     // the camera's field of view zoomed in, degrees; 0: no scope
    const char* scopePicture;  // what the overlay draws while zoomed; null: no scope
    const char* hiddenWhileZoomed[2]; // model parts hidden while zoomed, in order; null-padded
    const char* zoomName;             // "2x": the zoom as the selection card names it; null: none
    int unlockLevel;              // the stored highest level from which it may be chosen; 0: always
    int rewardVideos;             // watched reward videos that unlock it before that; 0: none do
    const std::string* rewardKey; // the stored count of those videos; null: none

    constexpr bool hasScope() const { return zoomParameter != nullptr; }
};

// What the overlay draws in the middle of the view whenever no scope is up.
inline constexpr const char* kCrosshairPicture = "textures/crosshair.png";

// clang-format off
inline constexpr Weapon kWeapons[] = {
    {"Pistol", "1", "Pistol", nullptr, nullptr, nullptr, 0.0f, nullptr, {nullptr, nullptr},
     nullptr, 0, 0, nullptr},
    {"Rifle 2x", "2", "Gun2", nullptr, nullptr, "2xZoom", 32.204228f, "textures/scope_2x.png",
     {"Character", nullptr}, "2x", 3, 2, &PPs::PPUNLOCK_WP_RIFLE1},
    // The 4x rifle's fire clip has the 2x rifle's name.
    {"Rifle 4x", "3", "Gun2", nullptr, nullptr, "4xZoom", 16.426421f, "textures/scope_4x.png",
     {"Gun", "Character"}, "4x", 6, 3, &PPs::PPUNLOCK_WP_RIFLE2},
    {"Rifle 8x", "4", "Shoot", "Idle", "Bolt", "8xZom", 8.255621f, "textures/scope_8x.png",
     {"Hand", "Dummy02"}, "8x", 11, 0, nullptr},
};
// clang-format on

// Weapons are numbered 0 .. kWeaponCount - 1.
inline constexpr int kWeaponCount = static_cast<int>(std::size(kWeapons));

// The weapon numbered `number`; null for a number no weapon has.
constexpr const Weapon* FindWeapon(int number) {
    return number >= 0 && number < kWeaponCount ? &kWeapons[number] : nullptr;
}

// The weapons with a scope, in order, are the entries of the scope lists the scene gives
// (Crosshairs::Guns and Scope, ScopeOnOff::Guns and Scope_Image): weapon `number`'s entry,
// or -1 for a weapon without a scope or a number no weapon has.
constexpr int ScopeIndex(int number) {
    const Weapon* weapon = FindWeapon(number);
    if (!weapon || !weapon->hasScope()) return -1;
    int index = 0;
    for (int i = 0; i < number; ++i)
        index += kWeapons[i].hasScope() ? 1 : 0;
    return index;
}

// How many weapons have a scope: the length of those scope lists.
inline constexpr int kScopeCount = [] {
    int count = 0;
    for (const Weapon& weapon : kWeapons)
        count += weapon.hasScope() ? 1 : 0;
    return count;
}();

} // namespace game
