/*
 * Holds one interstitial handle for the run and shows it only when a stored preference allows.
 * Awake picks the copy that stays, and Start creates the handle, attaches its handlers and makes
 * the first request. Each ShowInterstitial that passes the gate then shows what has loaded and
 * asks for the next advert on the same handle. The event handlers only log, so reloading depends
 * on ShowInterstitial and not on the advert being closed.
 */
#include "ads/AdsManager.h"

#include "ads/GameIdsAndLinks.h"
#include "engine/ads/AdEvent.h"
#include "engine/ads/AdRequest.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"

namespace game {

void AdsManager::Awake() {
    if (Instance.Alive()) {
        gameObject().world().Destroy(gameObject());
        return;
    }
    Instance = this;
    gameObject().world().DontDestroyOnLoad(gameObject());
}

void AdsManager::Start() {
    // Without this check a second copy would create and load an interstitial of its own before it
    // goes.
    if (Instance.Get() != this) return; // a copy on its way out
    interstitial = engine::InterstitialAd::Create(GameIdsAndLinks::Prime_Interstitial_ID);
    // Attached once, because later requests reuse this handle; attaching them again on each
    // request would add repeat handlers to it.
    interstitial->OnAdLoaded += engine::HandlerOf(this, &AdsManager::HandleOnAdLoaded);
    interstitial->OnAdFailedToLoad += engine::HandlerOf(this, &AdsManager::HandleOnAdFailedToLoad);
    interstitial->OnAdOpening += engine::HandlerOf(this, &AdsManager::HandleOnAdOpened);
    interstitial->OnAdClosed += engine::HandlerOf(this, &AdsManager::HandleOnAdClosed);
    interstitial->OnAdLeavingApplication +=
        engine::HandlerOf(this, &AdsManager::HandleOnAdLeavingApplication);
    RequestInterstitial();
}

void AdsManager::RequestInterstitial() {
    // The handle is empty until Start has made it, and a request before then is dropped.
    if (interstitial) interstitial->LoadAd(engine::AdRequest::Default());
}

void AdsManager::ShowInterstitial() {
    engine::Log::Line("Tovin : " + engine::Prefs::GetString(kGateKey, "No"));
    // A missing key reads as "No", and the match is exact, so "yes" is refused as well. Returning
    // here also skips the request below, which leaves an advert that has already loaded in place
    // for a later call.
    if (engine::Prefs::GetString(kGateKey, "No") != "Yes") return;
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
    RequestInterstitial();
}

void AdsManager::ShowRewardVideoAdsPartner(const std::string& type) {
    RewardType = type;
}

// No video service is wired to the game.
void AdsManager::ShowVideoAdsPartner() {}

// What a "Bullet" reward grants is not settled; the comparison is kept for when it is.
void AdsManager::Reward() {
    if (RewardType == "Bullet") return;
}

void AdsManager::HandleOnAdLoaded() {
    engine::Log::Line("HandleAdLoaded event received");
}

void AdsManager::HandleOnAdFailedToLoad(const std::string& message) {
    engine::Log::Line("HandleFailedToReceiveAd event received with message: " + message);
}

void AdsManager::HandleOnAdOpened() {
    engine::Log::Line("HandleAdOpened event received");
}

void AdsManager::HandleOnAdClosed() {
    engine::Log::Line("HandleAdClosed event received");
}

void AdsManager::HandleOnAdLeavingApplication() {
    engine::Log::Line("HandleAdLeavingApplication event received");
}

void AdsManager::ResetShared() {
    // Both members are static and keep their values until cleared here, whatever becomes of the
    // world that held the controller.
    Instance = engine::Ref<AdsManager>();
    RewardType.clear();
}

void AdsManager::Register() {
    engine::ClassRegistry::Register<AdsManager>("AdsManager")
        .Operation("ShowInterstitial", &AdsManager::ShowInterstitial)
        .Operation("ShowVideoAdsPartner", &AdsManager::ShowVideoAdsPartner)
        .Operation("HandleOnAdLoaded", &AdsManager::HandleOnAdLoaded)
        .Operation("HandleOnAdOpened", &AdsManager::HandleOnAdOpened)
        .Operation("HandleOnAdClosed", &AdsManager::HandleOnAdClosed)
        .Operation("HandleOnAdLeavingApplication", &AdsManager::HandleOnAdLeavingApplication);
}

} // namespace game
