// MissionBoard: the missions screen's progress. Each time the screen shows, it tells how many
// levels are finished and weapons unlocked, and marks the missions done ("Mission1".."Mission5",
// each with the pictures "icoDone" and "icoLocked").
// Depends on: PPs, UIWeaponSelection (the unlock rule), engine core, prefs, ui.
#pragma once

#include "engine/core/Component.h"

namespace game {

class MissionBoard : public engine::Behaviour {
public:
    void OnEnable() override;

    // Levels finished for a highest unlocked level of `highest` (finishing level N opens N + 1).
    static int LevelsFinished(int highest);

    static void Register();
};

} // namespace game
