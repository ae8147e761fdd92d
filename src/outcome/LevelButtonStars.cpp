#include "outcome/LevelButtonStars.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "outcome/LevelStars.h"

namespace game {

void LevelButtonStars::OnEnable() {
    shown_ = LevelStars::Best(level);
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::GameObject* star = stars[i].Get();
        if (!star) continue;
        star->SetActive(shown_ > 0);
        if (auto* picture = star->GetComponent<engine::Image>())
            picture->color = static_cast<int>(i) < shown_ ? glm::vec4(1.0f, 0.8f, 0.2f, 1.0f)
                                                          : glm::vec4(0.2f, 0.22f, 0.28f, 0.85f);
    }
}

void LevelButtonStars::Register() {
    engine::ClassRegistry::Register<LevelButtonStars>("LevelButtonStars")
        .Field("level", &LevelButtonStars::level)
        .Field("stars", &LevelButtonStars::stars);
}

} // namespace game
