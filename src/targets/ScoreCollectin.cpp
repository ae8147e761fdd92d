/*
 * Copies the score into the Text on the same object every frame, and zeroes it from both Start and
 * ResetShared.
 */
#include "targets/ScoreCollectin.h"
#include "shared/Missing.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

void ScoreCollectin::Start() {
    score = 0;
}

void ScoreCollectin::Update() {
    engine::Text* label = gameObject().GetComponent<engine::Text>();
    if (!label) return Missing(logtag::kTargets, "ScoreCollectin::Update", "label");
    // The two leading spaces are part of the shown text, before the digits.
    label->text = "  " + std::to_string(score);
}

void ScoreCollectin::Register() {
    engine::ClassRegistry::Register<ScoreCollectin>("ScoreCollectin");
}

void ScoreCollectin::ResetShared() {
    score = 0;
}

} // namespace game
