// LoadingScreen: the loading screen, one per run (it survives scene loads; later copies remove
// themselves). Its slider fills over 5 seconds of game time; once full, it hides its loading
// panel (the first child) and asks the advert controller for an interstitial and the banner, and
// does so again whenever the panel is shown later.
// Depends on: AdsControl, engine core, ui (Slider).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Slider;
}

namespace game {

class LoadingScreen : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> Loading_Slider; // its range must end at 5
    static inline engine::Ref<LoadingScreen> instance;

    void Awake() override;
    void Update() override;

    static void ResetShared() { instance = engine::Ref<LoadingScreen>(); }
    static void Register();
};

} // namespace game
