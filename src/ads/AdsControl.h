// AdsControl: the live advert controller, one per run, surviving scene loads and reached by
// every screen through its shared handle `Instance`. On its first frame it asks the primary advert
// SDK for an interstitial, a banner and a rewarded video; screens then show the interstitial at
// the breaks of play and the banner on the way back to the main menu. Every call returns at once
// and nothing comes back to the caller; with no advert ready nothing is shown and play goes on.
// Until a controller exists `Instance` refers to nothing and callers skip their advert.
//
// It keeps no advert counters: the pacing of interstitials is the result screen's. An earned
// reward is only counted in `pendingRewards`, for the screen that grants it.
// Depends on: engine core, engine ads, core/Settings (production unit identifiers).
#pragma once

#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace game {

class AdsControl : public engine::Behaviour {
public:
    // The live controller; empty while the run has none.
    static inline engine::Ref<AdsControl> Instance;
    // Rewarded videos watched to the end and not yet granted; the screen that grants a reward
    // takes one off.
    static inline int pendingRewards = 0;

    // Replaced by every request, never destroyed.
    std::shared_ptr<engine::InterstitialAd> interstitial;
    // Made on the first frame, for the run.
    std::shared_ptr<engine::BannerView> bannerView;
    // Replaced by every load.
    std::shared_ptr<engine::RewardedAd> rewardedAd;

    void Awake() override;
    void Start() override;

    // Shows the interstitial if it has loaded, then always asks for a fresh one.
    void Show_Interstitial();
    void Show_Banner_Ads();
    void Hide_Banner_Ads();
    // Shows the rewarded video if it has loaded; otherwise does nothing.
    void Show_RewardedAd();

    // The rewarded video's events.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(const engine::AdReward& reward);
    void HandleRewardedAdClosed();

    // "HandleRewardedAdRewarded event received for 1 coins": the amount as plain decimal text.
    static std::string RewardLine(const engine::AdReward& reward);

    static void ResetShared();
    static void Register();

private:
    bool live() const { return Instance.Get() == this; }
    void RequestInterstitial();
    void RequestBanner();
    void LoadRewardedAds();
};

} // namespace game
