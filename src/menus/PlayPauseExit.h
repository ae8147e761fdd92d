// PlayPauseExit: the back key, watched in every scene by one instance that survives scene
// loads (later copies remove themselves). In a level that is not lost it shows the pause panel
// (its first child), mutes while sound is on and stops time; on the main menu itself it quits.
// Depends on: Referee (the outcome flags), PPs, menus screen convention, engine core, input, prefs,
// audio.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class PlayPauseExit : public engine::Behaviour {
public:
    static inline engine::Ref<PlayPauseExit> PPE_obj; // the registered instance

    void Awake() override;
    void Update() override;

    // Pauses a running, undecided level as the back key does (the HUD's pause button, for a
    // phone without a back key and the web build). False when there is nothing to pause.
    bool Pause();

    static void ResetShared() { PPE_obj = engine::Ref<PlayPauseExit>(); }
    static void Register();
};

} // namespace game
