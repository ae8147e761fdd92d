/*
 * Runs the advert cycle behind the shared handle `Instant`: the first live copy claims it in Awake
 * and requests all three kinds of advert in Start. Interstitials are renewed by the act of
 * showing, and rewarded videos by their own events, so callers never request anything themselves.
 * The banner is requested once and afterwards only shown or hidden. The unit identifiers come from
 * the same three settings keys that AdsControl reads, so a renamed key has to be changed in both.
 */
#include "ads/Ads_Cantroal.h"

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdRequest.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

#include "engine/core/Compat.h"

namespace game {

void Ads_Cantroal::Awake() {
    if (Instant.Alive()) {
        // A later load of the scene that holds the controller: the first one stays in charge.
        gameObject().world().Destroy(gameObject());
        // The copy must not go on to claim `Instant`, or callers would be sent to an object that
        // is about to be destroyed.
        return;
    }
    gameObject().world().DontDestroyOnLoad(gameObject());
    Instant = this;
}

void Ads_Cantroal::Start() {
    // Destroying the copy in Awake does not by itself rule out this call, and without the check
    // the copy would request a second set of adverts.
    if (!live()) return; // a copy on its way out
    RequestInterstitial();
    RequestBanner();
    LoadRewardedAds();
}

void Ads_Cantroal::RequestInterstitial() {
    interstitial = engine::InterstitialAd::Create(engine::Settings::Text("ads.interstitial_unit"));
    interstitial->LoadAd(engine::AdRequest::Default());
}

void Ads_Cantroal::RequestBanner() {
    bannerView =
        engine::BannerView::Create(engine::Settings::Text("ads.banner_unit"),
                                   engine::AdSize::Banner(), engine::AdPosition::BottomLeft);
    bannerView->LoadAd(engine::AdRequest::Default());
}

void Ads_Cantroal::LoadRewardedAds() {
    // Assigning the new handle gives up this controller's hold on the previous video, loaded or
    // not.
    rewardedAd = engine::RewardedAd::Create(engine::Settings::Text("ads.rewarded_unit"));
    rewardedAd->OnAdLoaded += engine::HandlerOf(this, &Ads_Cantroal::HandleRewardedAdLoaded);
    rewardedAd->OnAdFailedToLoad +=
        engine::HandlerOf(this, &Ads_Cantroal::HandleRewardedAdFailedToLoad);
    rewardedAd->OnAdOpening += engine::HandlerOf(this, &Ads_Cantroal::HandleRewardedAdOpening);
    rewardedAd->OnAdFailedToShow +=
        engine::HandlerOf(this, &Ads_Cantroal::HandleRewardedAdFailedToShow);
    rewardedAd->OnUserEarnedReward +=
        engine::HandlerOf(this, &Ads_Cantroal::HandleUserEarnedReward);
    rewardedAd->OnAdClosed += engine::HandlerOf(this, &Ads_Cantroal::HandleRewardedAdClosed);
    // Comes last, once all six handlers are attached, so that even an early result reaches them.
    rewardedAd->LoadAd(engine::AdRequest::Default());
}

void Ads_Cantroal::Show_Interstitial() {
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
    // Replaces the handle even when nothing was shown, so the next call tests the new request and
    // not the old one.
    RequestInterstitial();
}

void Ads_Cantroal::Show_Banner_Ads() {
    if (bannerView) bannerView->Show();
}

void Ads_Cantroal::Hide_Banner_Ads() {
    if (bannerView) bannerView->Hide();
}

void Ads_Cantroal::Show_RewardedAd() {
    // Makes no request when the video is not ready; new ones come from Start and from the handlers
    // below.
    if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

void Ads_Cantroal::HandleRewardedAdLoaded() {
    engine::Log::Line("HandleRewardedAdLoaded event received");
}

void Ads_Cantroal::HandleRewardedAdFailedToLoad(const std::string& message) {
    engine::Log::Line("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void Ads_Cantroal::HandleRewardedAdOpening() {
    engine::Log::Line("HandleRewardedAdOpening event received");
}

void Ads_Cantroal::HandleRewardedAdFailedToShow(const std::string& message) {
    engine::Log::Line("HandleRewardedAdFailedToShow event received with message: " + message);
    // The failed video is replaced at once, whereas a failed load is only logged.
    LoadRewardedAds();
}

void Ads_Cantroal::HandleUserEarnedReward(const engine::AdReward& reward) {
    engine::Log::Line(RewardLine(reward));
    // Adds one for each earned event, whatever the amount: two videos worth 10 each leave 2 here,
    // and the amounts survive only in the log line.
    ++pendingRewards;
    LoadRewardedAds();
}

void Ads_Cantroal::HandleRewardedAdClosed() {
    engine::Log::Line("HandleRewardedAdClosed event received");
    // Also covers a video closed with no reward earned, which would otherwise leave no new request
    // behind it.
    LoadRewardedAds();
}

std::string Ads_Cantroal::RewardLine(const engine::AdReward& reward) {
    std::string number = engine::compat::FixedText(reward.amount);
    // Keeps a number in the line when FixedText returns nothing: type "gems" then ends it with
    // "for 0 gems".
    if (number.empty()) number = "0";
    return "HandleRewardedAdRewarded event received for " + number + " " + reward.type;
}

void Ads_Cantroal::ResetShared() {
    // Emptying the handle lets the next controller to wake claim it, and clearing the count keeps
    // rewards from one run out of the next.
    Instant = engine::Ref<Ads_Cantroal>();
    pendingRewards = 0;
}

void Ads_Cantroal::Register() {
    // Calling HandleRewardedAdClosed by name does more than log: it also replaces the current
    // video with a new request.
    engine::ClassRegistry::Register<Ads_Cantroal>("Ads_Cantroal")
        .Operation("Show_Interstitial", &Ads_Cantroal::Show_Interstitial)
        .Operation("Show_Banner_Ads", &Ads_Cantroal::Show_Banner_Ads)
        .Operation("Hide_Banner_Ads", &Ads_Cantroal::Hide_Banner_Ads)
        .Operation("Show_RewardedAd", &Ads_Cantroal::Show_RewardedAd)
        .Operation("HandleRewardedAdLoaded", &Ads_Cantroal::HandleRewardedAdLoaded)
        .Operation("HandleRewardedAdOpening", &Ads_Cantroal::HandleRewardedAdOpening)
        .Operation("HandleRewardedAdClosed", &Ads_Cantroal::HandleRewardedAdClosed);
}

} // namespace game
