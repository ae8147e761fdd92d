/*
 * Keeps a single loading screen alive across scenes and drives it by its slider: Awake settles
 * which copy stays, while Update fills the slider with elapsed time and, once it is full, closes
 * the panel and calls for adverts.
 */
#include "menus/LoadingScreen.h"

#include "ads/AdsControl.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"

namespace game {

void LoadingScreen::Awake() {
    engine::World& world = gameObject().world();
    if (instance.Get() && instance.Get() != this) {
        // The copy goes at the end of the frame; its panel must not cover the menu until then.
        if (engine::GameObject* panel = gameObject().GetChild(0)) panel->SetActive(false);
        world.Destroy(gameObject());
        return;
    }
    world.DontDestroyOnLoad(gameObject());
    instance = this;
}

void LoadingScreen::Update() {
    engine::Slider* slider = Loading_Slider.Get();
    if (!slider) return;
    // The exact test needs a slider that stops at 5: a step of 0.02 from 4.99 must land on 5, not
    // 5.01.
    if (slider->value() != 5.0f) {
        slider->SetValue(slider->value() + engine::Time::deltaTime());
        return;
    }
    engine::GameObject* panel = gameObject().GetChild(0);
    // A hidden panel marks the work as done, so adverts are requested once per showing.
    if (!panel || !panel->activeSelf()) return;
    panel->SetActive(false);
    if (AdsControl* ads = AdsControl::Instance.Get()) {
        ads->Show_Interstitial();
        ads->Show_Banner_Ads();
    }
}

void LoadingScreen::Register() {
    engine::ClassRegistry::Register<LoadingScreen>("Loding_Screen")
        .Field("Loding_Slider", &LoadingScreen::Loading_Slider);
}

} // namespace game
