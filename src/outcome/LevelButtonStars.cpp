/*
 * Reads the stored best for its level whenever it is enabled and has LevelStars::Paint draw it; a
 * best of 0 hides the images, since any finish earns at least one star.
 */
#include "outcome/LevelButtonStars.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "outcome/LevelStars.h"

namespace game {

void LevelButtonStars::OnEnable() {
    shown_ = LevelStars::Best(level);
    LevelStars::Paint(stars, shown_, shown_ > 0);
}

void LevelButtonStars::Register() {
    engine::ClassRegistry::Register<LevelButtonStars>("LevelButtonStars")
        .Field("level", &LevelButtonStars::level)
        .Field("stars", &LevelButtonStars::stars);
}

} // namespace game
