/*
 * Keeps an interstitial, a banner and a rewarded video on request for the whole run. Awake settles
 * which copy holds `Instance`, and Start makes the three requests on that copy only. From then on
 * callers use the Show and Hide methods, while the video's events come back to the handlers
 * attached in LoadRewardedAds. Show_Interstitial and the earned, closed and failed-to-show events
 * each put a new request in place. No handlers are attached to the interstitial or the banner, so
 * their events are not logged here.
 */
#include "ads/AdsControl.h"

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdRequest.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

#include "engine/core/Compat.h"

namespace game {

void AdsControl::Awake() {
    if (Instance.Alive()) {
        // A later load of the scene that holds the controller: the first one stays in charge.
        gameObject().world().Destroy(gameObject());
        // Leaving before the assignment below matters: a second copy that reached it would take
        // `Instance` from the controller already in charge.
        return;
    }
    gameObject().world().DontDestroyOnLoad(gameObject());
    Instance = this;
}

void AdsControl::Start() {
    if (!live()) return; // a copy on its way out
    RequestInterstitial();
    RequestBanner();
    LoadRewardedAds();
}

void AdsControl::RequestInterstitial() {
    interstitial = engine::InterstitialAd::Create(engine::Settings::Text("ads.interstitial_unit"));
    interstitial->LoadAd(engine::AdRequest::Default());
}

void AdsControl::RequestBanner() {
    bannerView =
        engine::BannerView::Create(engine::Settings::Text("ads.banner_unit"),
                                   engine::AdSize::Banner(), engine::AdPosition::BottomLeft);
    bannerView->LoadAd(engine::AdRequest::Default());
}

void AdsControl::LoadRewardedAds() {
    rewardedAd = engine::RewardedAd::Create(engine::Settings::Text("ads.rewarded_unit"));
    // Each load makes a new handle, so the handlers are attached again every time, and before
    // LoadAd so that an event raised during that call is not missed.
    rewardedAd->OnAdLoaded += engine::HandlerOf(this, &AdsControl::HandleRewardedAdLoaded);
    rewardedAd->OnAdFailedToLoad +=
        engine::HandlerOf(this, &AdsControl::HandleRewardedAdFailedToLoad);
    rewardedAd->OnAdOpening += engine::HandlerOf(this, &AdsControl::HandleRewardedAdOpening);
    rewardedAd->OnAdFailedToShow +=
        engine::HandlerOf(this, &AdsControl::HandleRewardedAdFailedToShow);
    rewardedAd->OnUserEarnedReward += engine::HandlerOf(this, &AdsControl::HandleUserEarnedReward);
    rewardedAd->OnAdClosed += engine::HandlerOf(this, &AdsControl::HandleRewardedAdClosed);
    rewardedAd->LoadAd(engine::AdRequest::Default());
}

void AdsControl::Show_Interstitial() {
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
    // Runs whether or not an advert was shown, so a request that failed is replaced too.
    RequestInterstitial();
}

void AdsControl::Show_Banner_Ads() {
    // The handle is empty until Start has run; an earlier call does nothing.
    if (bannerView) bannerView->Show();
}

void AdsControl::Hide_Banner_Ads() {
    if (bannerView) bannerView->Hide();
}

void AdsControl::Show_RewardedAd() {
    if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

void AdsControl::HandleRewardedAdLoaded() {
    engine::Log::Line("HandleRewardedAdLoaded event received");
}

// Only logs: asking again from here would loop for as long as loads keep failing.
void AdsControl::HandleRewardedAdFailedToLoad(const std::string& message) {
    engine::Log::Line("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void AdsControl::HandleRewardedAdOpening() {
    engine::Log::Line("HandleRewardedAdOpening event received");
}

void AdsControl::HandleRewardedAdFailedToShow(const std::string& message) {
    engine::Log::Line("HandleRewardedAdFailedToShow event received with message: " + message);
    LoadRewardedAds();
}

void AdsControl::HandleUserEarnedReward(const engine::AdReward& reward) {
    engine::Log::Line(RewardLine(reward));
    // Counts videos, not amounts: a reward of 5 coins still adds 1.
    ++pendingRewards;
    LoadRewardedAds();
}

void AdsControl::HandleRewardedAdClosed() {
    engine::Log::Line("HandleRewardedAdClosed event received");
    LoadRewardedAds();
}

std::string AdsControl::RewardLine(const engine::AdReward& reward) {
    std::string number = engine::compat::FixedText(reward.amount);
    // An amount whose text comes out empty is written as 0, so the type "coins" ends the line with
    // "for 0 coins".
    if (number.empty()) number = "0";
    return "HandleRewardedAdRewarded event received for " + number + " " + reward.type;
}

void AdsControl::ResetShared() {
    Instance = engine::Ref<AdsControl>();
    pendingRewards = 0;
}

void AdsControl::Register() {
    // The handlers offered by name are those without arguments; the ones taking a message or a
    // reward are left to the events.
    engine::ClassRegistry::Register<AdsControl>("Ads_Cantroal")
        .Operation("Show_Interstitial", &AdsControl::Show_Interstitial)
        .Operation("Show_Banner_Ads", &AdsControl::Show_Banner_Ads)
        .Operation("Hide_Banner_Ads", &AdsControl::Hide_Banner_Ads)
        .Operation("Show_RewardedAd", &AdsControl::Show_RewardedAd)
        .Operation("HandleRewardedAdLoaded", &AdsControl::HandleRewardedAdLoaded)
        .Operation("HandleRewardedAdOpening", &AdsControl::HandleRewardedAdOpening)
        .Operation("HandleRewardedAdClosed", &AdsControl::HandleRewardedAdClosed);
}

} // namespace game
