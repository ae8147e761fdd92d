// Loding_Screen: the loading screen, one per run (it survives scene loads; later copies remove
// themselves). Its slider fills over 5 seconds of game time; once full, it hides its loading
// panel (the first child) and asks the advert controller for an interstitial and the banner, and
// does so again whenever the panel is shown later.
// Depends on: Ads_Cantroal, engine core, ui (Slider).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Slider;
}

namespace game {

class Loding_Screen : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> Loding_Slider; // its range must end at 5
    static inline engine::Ref<Loding_Screen> instant;

    void Awake() override;
    void Update() override;

    static void ResetShared() { instant = engine::Ref<Loding_Screen>(); }
    static void Register();
};

} // namespace game
