// UIMoreApps: the exit dialog's buttons ("CanvMoreApps"): quit, back into a level, decline (back
// to the main menu) and the store's list of the maker's games. Its grid of promoted games is
// filled by the promotion code.
// Depends on: PPs, menus screen convention, engine core, platform (OpenLink).
#pragma once

#include "engine/core/Component.h"

namespace game {

class UIMoreApps : public engine::Behaviour {
public:
    void OnClickMoreAppsnNGameFurther();
    void OnClickBackExit();
    void OnClickBack();
    void onClickNo();

    static void Register();
};

} // namespace game
