/*
 * Drives the second SDK's interstitials by timers alone, without listening for events. Awake
 * settles the single instance and its key, Start initialises the agent, and each show schedules
 * the load that follows it.
 */
#include "ads/Relay_Ads_Cantroal.h"

#include "engine/ads/SecondAdAgent.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

namespace game {

void Relay_Ads_Cantroal::Awake() {
    if (Instant.Alive()) {
        gameObject().world().Destroy(gameObject());
        return;
    }
    gameObject().world().DontDestroyOnLoad(gameObject());
    Instant = this;
    // Done in Awake so that the key is settled before Start hands it to Init; a key set in the
    // scene takes precedence.
    if (App_Id.empty()) App_Id = engine::Settings::Text("ads.second_sdk_app_key");
}

void Relay_Ads_Cantroal::Start() {
    if (Instant.Get() != this) return; // a copy on its way out
    engine::SecondAdAgent::Get().Init(App_Id,
                                      {"rewardedvideo", "interstitial", "offerwall", "banner"});
    // The method is named by a string, so a rename must also reach Show_Ins_Ad and the operation
    // name in Register.
    Invoke("load_Ins_Ads", 4.0f);
}

void Relay_Ads_Cantroal::load_Ins_Ads() {
    engine::SecondAdAgent::Get().LoadInterstitial();
}

void Relay_Ads_Cantroal::Show_Ins_Ad() {
    // Shown without asking whether a load has finished; the next load is scheduled either way.
    engine::SecondAdAgent::Get().ShowInterstitial();
    Invoke("load_Ins_Ads", 2.0f);
}

void Relay_Ads_Cantroal::ResetShared() {
    Instant = engine::Ref<Relay_Ads_Cantroal>();
}

void Relay_Ads_Cantroal::Register() {
    engine::ClassRegistry::Register<Relay_Ads_Cantroal>("Relay_Ads_Cantroal")
        .Field("App_Id", &Relay_Ads_Cantroal::App_Id)
        .Operation("load_Ins_Ads", &Relay_Ads_Cantroal::load_Ins_Ads)
        .Operation("Show_Ins_Ad", &Relay_Ads_Cantroal::Show_Ins_Ad);
}

} // namespace game
