// UILevels: the level-selection screen ("CanvLevels"). Levels up to the highest unlocked one
// can be chosen, the others show the lock picture. Choosing a level makes it the current level,
// stores it, and loads the gameplay scene in the background under the loading indicator.
// Level buttons: panel, its first child, "btnb", "btnb", then one child per level in order.
// Depends on: GameLoader, PPs, menus screen convention, engine core, prefs, ui.
#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class UILevels : public engine::Behaviour {
public:
    engine::Sprite levelLock; // the picture of a level that cannot be chosen yet

    void Start() override;

    void setLevelAccessible();
    void setAllLFalse();
    void OnclickBack();
    // `Levelno` is 1..PPs::TOTAL_LEVEL, bound per button in the scene.
    void OnClickLevelSelection(int Levelno);

    static void Register();

private:
    engine::GameObject* Buttons() const;

    engine::Ref<engine::GameObject> canvTrans;
};

} // namespace game
