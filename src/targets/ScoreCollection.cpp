/*
 * Copies the class-wide count into the Text beside it every frame, so code that changes the count
 * need not touch the label.
 */
#include "targets/ScoreCollection.h"
#include "shared/Missing.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

void ScoreCollection::Start() {
    // The count is static: any instance that starts wipes it for all its readers, BulletCam among
    // them.
    score = 0;
}

void ScoreCollection::Update() {
    engine::Text* label = gameObject().GetComponent<engine::Text>();
    if (!label) return Missing(logtag::kTargets, "ScoreCollectin::Update", "label");
    label->text = "  " + std::to_string(score);
}

void ScoreCollection::Register() {
    engine::ClassRegistry::Register<ScoreCollection>("ScoreCollectin");
}

void ScoreCollection::ResetShared() {
    score = 0;
}

} // namespace game
