/*
 * Runs a repeating load and show cycle for interstitials: Start sets up the agent and books the
 * first load, and each show books the next. Awake claims the shared Instance and Start checks that
 * claim, so a duplicate does not initialise the SDK.
 */
#include "ads/RelayAdsControl.h"

#include "engine/ads/SecondAdAgent.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

namespace game {

void RelayAdsControl::Awake() {
    // The first live instance keeps the role; the early return leaves Instance pointing at it.
    if (Instance.Alive()) {
        gameObject().world().Destroy(gameObject());
        return;
    }
    gameObject().world().DontDestroyOnLoad(gameObject());
    Instance = this;
    if (App_Id.empty()) App_Id = engine::Settings::Text("ads.second_sdk_app_key");
}

void RelayAdsControl::Start() {
    if (Instance.Get() != this) return; // a copy on its way out
    engine::SecondAdAgent::Get().Init(App_Id,
                                      {"rewardedvideo", "interstitial", "offerwall", "banner"});
    Invoke("load_Ins_Ads", 4.0f);
}

void RelayAdsControl::load_Ins_Ads() {
    engine::SecondAdAgent::Get().LoadInterstitial();
}

void RelayAdsControl::Show_Ins_Ad() {
    engine::SecondAdAgent::Get().ShowInterstitial();
    Invoke("load_Ins_Ads", 2.0f);
}

void RelayAdsControl::ResetShared() {
    Instance = engine::Ref<RelayAdsControl>();
}

void RelayAdsControl::Register() {
    // Both Invoke calls use the string registered here for load_Ins_Ads, so a rename must change
    // them together.
    engine::ClassRegistry::Register<RelayAdsControl>("Relay_Ads_Cantroal")
        .Field("App_Id", &RelayAdsControl::App_Id)
        .Operation("load_Ins_Ads", &RelayAdsControl::load_Ins_Ads)
        .Operation("Show_Ins_Ad", &RelayAdsControl::Show_Ins_Ad);
}

} // namespace game
