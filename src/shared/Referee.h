// Referee: the part of the level referee (GameOver, outcome/) that the folders below the outcome
// reach: the two outcome flags and the reason, which the weapon, the level start and the pause
// read or write, the referee's countdown, which the level start sets, and the civilian-death
// rule, which the weapon starts. GameOver derives from it, so these stay GameOver::isGameOver,
// GameOver::tmr and so on; the folders below include this header instead of the referee's.
// Depends on: engine core (Behaviour).
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

class Referee : public engine::Behaviour {
public:
    // Outcome of the level being played; both false at every level start.
    static inline bool isGameOver = false;
    static inline bool isLevelFinish = false;
    // What lost the level, shown by the result screen. Never cleared between levels.
    static inline std::string strReason4GameOver;
    // Shots whose ray struck a person who must not be shot, counted by the shooter (the hit
    // feedback shows each one).
    static inline int civilianHits = 0;

    // Seconds of play left; set at the referee's enable step and at every level start.
    float tmr = 0.0f;

    // A person was hit: the level is lost 3 seconds later ("civilance dead").
    virtual void CheckForManDead() = 0;
};

} // namespace game
