// LevelShortcut: --level N. The main-menu scene starts as usual (its first frame runs the game
// start); after that first frame, level N is chosen the way level selection chooses one — it
// becomes the current level, and is stored and saved if the player has reached it (a locked level
// is played without unlocking anything) — the start-up loading screen is put away, and
// the gameplay scene is loaded; its start message shows as at every level start.
// Depends on: engine core (System, SceneManager), prefs; GameLoader, PPs.
#pragma once

#include "engine/core/System.h"

namespace app {

class LevelShortcut : public engine::System {
public:
    // `level` is 1..PPs::TOTAL_LEVEL (the command line checks it).
    explicit LevelShortcut(int level) : level_(level) {}

    void EndFrame() override;

    // A level chosen at once does not wait for the loading screen of the game's start: left
    // showing, it would cover the level and, held at time scale 0 by the start message, never
    // fill.
    static void PutAwayLoadingScreen();
    bool done() const { return done_; }

private:
    int level_;
    bool done_ = false;
};

} // namespace app
