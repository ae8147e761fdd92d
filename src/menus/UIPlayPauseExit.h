// UIPlayPauseExit: the pause panel's buttons, resume and exit to the main menu. The panel is the
// first child of the back-key handler, so it travels with it into every scene.
// Depends on: AdsControl, PPs, menus screen convention, engine core, prefs, audio.
#pragma once

#include "engine/core/Component.h"

namespace game {

class UIPlayPauseExit : public engine::Behaviour {
public:
    void Start() override;

    void OnClickPlay();
    void OnClickExit();

    static void Register();
};

} // namespace game
