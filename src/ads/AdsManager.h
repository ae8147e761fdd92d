// AdsManager: a second controller of the primary advert SDK's interstitials, one per run,
// surviving scene loads. It fetches an interstitial for the unit that GameIdsAndLinks publishes and
// shows it only while the preference "IsCanShow" holds exactly "Yes" (nothing in the game writes
// that key). Its video entry points record a reward type and do nothing more. No class calls it;
// its operations are for controls wired in the scenes.
// Depends on: GameIdsAndLinks, engine core, engine ads, prefs.
#pragma once

#include "engine/ads/InterstitialAd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace game {

class AdsManager : public engine::Behaviour {
public:
    static inline engine::Ref<AdsManager> Instance;
    // The reward type last passed to ShowRewardVideoAdsPartner.
    static inline std::string RewardType;
    static constexpr const char* kGateKey = "IsCanShow";

    // Made once on the first frame and reloaded on the same handle.
    std::shared_ptr<engine::InterstitialAd> interstitial;

    void Awake() override;
    void Start() override;

    void ShowInterstitial();
    void ShowRewardVideoAdsPartner(const std::string& type);
    void ShowVideoAdsPartner();

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

    static void ResetShared();
    static void Register();

private:
    void RequestInterstitial();
    void Reward();
};

} // namespace game
