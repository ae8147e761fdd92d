/*
 * A slider serves as both timer and progress bar: each frame adds the frame's time to it, and a
 * full slider hides the panel and requests the adverts. The shared reference decides which copy
 * survives a scene load.
 */
#include "menus/Loding_Screen.h"

#include "ads/Ads_Cantroal.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"

namespace game {

void Loding_Screen::Awake() {
    engine::World& world = gameObject().world();
    if (instant.Get() && instant.Get() != this) {
        // The copy goes at the end of the frame; its panel must not cover the menu until then.
        if (engine::GameObject* panel = gameObject().GetChild(0)) panel->SetActive(false);
        world.Destroy(gameObject());
        return;
    }
    world.DontDestroyOnLoad(gameObject());
    instant = this;
}

void Loding_Screen::Update() {
    engine::Slider* slider = Loding_Slider.Get();
    if (!slider) return;
    // The exact comparison relies on the slider stopping at 5; otherwise a step such as 4.99 +
    // 0.02 would jump past it.
    if (slider->value() != 5.0f) {
        slider->SetValue(slider->value() + engine::Time::deltaTime());
        return;
    }
    engine::GameObject* panel = gameObject().GetChild(0);
    // The panel's active state is the once-only guard: hiding it stops the requests from repeating
    // each frame.
    if (!panel || !panel->activeSelf()) return;
    panel->SetActive(false);
    if (Ads_Cantroal* ads = Ads_Cantroal::Instant.Get()) {
        ads->Show_Interstitial();
        ads->Show_Banner_Ads();
    }
}

void Loding_Screen::Register() {
    engine::ClassRegistry::Register<Loding_Screen>("Loding_Screen")
        .Field("Loding_Slider", &Loding_Screen::Loding_Slider);
}

} // namespace game
