// LevelButtonStars: the best stars of a level (LevelStars) on its level-selection button, read
// each time the button shows: gold for each star won, dim for the rest, none before a finish.
// Depends on: engine core, ui (Image); LevelStars.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace game {

class LevelButtonStars : public engine::Behaviour {
public:
    int level = 1;
    std::vector<engine::Ref<engine::GameObject>> stars; // three images, left to right

    void OnEnable() override;
    int shown() const { return shown_; }

    static void Register();

private:
    int shown_ = 0;
};

} // namespace game
