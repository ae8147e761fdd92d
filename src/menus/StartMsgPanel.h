// StartMsgPanel: the start message of a level. From its first run it holds the level at time
// scale 0 and tells the level's number, time, bottles and bullets (in its labels "txtStartLevel",
// "txtStartTime", "txtStartBottles", "txtStartBullets", where it has them); tapping start lets
// the level run and takes the advert banner away for the play. While it shows, nothing else lets
// the clock run (a pause resumed over it keeps time stopped).
// Depends on: GameLoader (level and rule tables), AdsControl (the banner), engine core, ui.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace game {

class StartMsgPanel : public engine::Behaviour {
public:
    void Start() override;
    void OnDisable() override;

    void onClickStartGame();

    // True while a start message that has run is still showing.
    static bool Holding();
    static void ResetShared() { showing_ = engine::Ref<StartMsgPanel>(); }

    static void Register();

private:
    void SetLabel(const char* child, const std::string& text) const;

    static inline engine::Ref<StartMsgPanel> showing_;
};

} // namespace game
