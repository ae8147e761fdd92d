// StartMsgPanel: the start message of a level. From its first run it holds the level at time
// scale 0 and tells the level's number, time, bottles and bullets (in its labels "txtStartLevel",
// "txtStartTime", "txtStartBottles", "txtStartBullets", where it has them); tapping start lets
// the level run.
// Depends on: GameLoader (level and rule tables), engine core, ui.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

class StartMsgPanel : public engine::Behaviour {
public:
    void Start() override;

    void onClickStartGame();

    static void Register();

private:
    void SetLabel(const char* child, const std::string& text) const;
};

} // namespace game
