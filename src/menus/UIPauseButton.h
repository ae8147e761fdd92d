// UIPauseButton: the pause button of the play screen's HUD, beside the alarm button. It pauses
// the level as the back key does, for a phone without a back key and for the web build.
// Depends on: PlayPauseExit, engine core.
#pragma once

#include "engine/core/Component.h"

namespace game {

class UIPauseButton : public engine::Behaviour {
public:
    void OnClickPause();

    static void Register();
};

} // namespace game
