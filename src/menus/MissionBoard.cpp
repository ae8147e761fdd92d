/*
 * Rebuilds the missions screen from stored progress whenever it is enabled. One stored number, the
 * highest unlocked level, gives both the finished count and the state of each mission row, while
 * the weapon count comes from the weapon screen's own unlock rule. Labels, rows and pictures are
 * looked up by name, and any that are absent are skipped.
 */
#include "menus/MissionBoard.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Text.h"
#include "menus/ScreenSwitch.h"
#include "menus/UIWeaponSelection.h"
#include "progress/PPs.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace game {
namespace {

// The highest unlocked level each mission needs.
constexpr int kMissionLevels[] = {2, 3, 6, 11, PPs::TOTAL_LEVEL};

} // namespace

// A highest level of 0 or 1 gives 0 finished, and 4 gives 3.
int MissionBoard::LevelsFinished(int highest) {
    return std::clamp(highest - 1, 0, PPs::TOTAL_LEVEL);
}

void MissionBoard::OnEnable() {
    const int highest = engine::Prefs::GetInt(PPs::PPMAX_LEVEL);
    int weapons = 0;
    // The 4 here and the "of 4" in the label are separate literals and must change together.
    for (int i = 0; i < 4; ++i)
        weapons += UIWeaponSelection::Unlocked(i) ? 1 : 0;

    auto setText = [&](const char* name, const std::string& value) {
        engine::GameObject* o = screens::FindBelow(gameObject(), name);
        if (engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr) t->text = value;
    };
    setText("txtLevelsDone", "Levels finished: " + std::to_string(LevelsFinished(highest)) +
                                 " of " + std::to_string(PPs::TOTAL_LEVEL));
    setText("txtWeaponsDone", "Weapons unlocked: " + std::to_string(weapons) + " of 4");
    for (int i = 0; i < static_cast<int>(std::size(kMissionLevels)); ++i) {
        engine::GameObject* row =
            screens::FindBelow(gameObject(), "Mission" + std::to_string(i + 1));
        if (!row) continue;
        // With level 5 unlocked, missions 1 and 2 (needing 2 and 3) are done, and mission 3
        // (needing 6) stays locked.
        const bool done = highest >= kMissionLevels[i];
        if (engine::GameObject* star = row->FindChild("icoDone")) star->SetActive(done);
        if (engine::GameObject* lock = row->FindChild("icoLocked")) lock->SetActive(!done);
    }
}

void MissionBoard::Register() {
    engine::ClassRegistry::Register<MissionBoard>("MissionBoard");
}

} // namespace game
