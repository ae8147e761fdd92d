// ScoreCollection: the level's broken-bottle count and its label. The count is class-wide so that
// the bottles add to it and the level referee reads it; the label sits on the same object.
// Depends on: engine core, ui (Text).
#pragma once

#include "engine/core/Component.h"

namespace game {

class ScoreCollection : public engine::Behaviour {
public:
    // Bottles broken in the current level; cleared when the level's score display first runs.
    static inline int score = 0;

    void Start() override;
    void Update() override;

    static void Register();
    static void ResetShared();
};

} // namespace game
