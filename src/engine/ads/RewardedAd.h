// RewardedAd: a rewarded video of the primary advert SDK. Like an interstitial, but the video runs
// for a while before it can be closed; when it has run to the end the player has earned the
// reward (a type and an amount), and closing it follows. A show that cannot happen (not loaded,
// or another full-screen advert on the screen) is reported through OnAdFailedToShow.
// Depends on: AdUnit, AdEvent, AdRequest, AdNetwork.
#pragma once

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdRequest.h"
#include "engine/ads/AdUnit.h"

#include <memory>
#include <string>

namespace engine {

struct AdReward {
    std::string type;
    double amount = 0;
};

class RewardedAd : public AdUnit {
public:
    static constexpr const char* kNotReadyMessage = "The rewarded video has not loaded";
    static constexpr const char* kBusyMessage = "Another full-screen advert is showing";

    static std::shared_ptr<RewardedAd> Create(std::string unitId);

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<const std::string&> OnAdFailedToShow;
    AdEvent<const AdReward&> OnUserEarnedReward;
    AdEvent<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return state() == State::Loaded; }
    void Show();

private:
    explicit RewardedAd(std::string unitId) : AdUnit(AdFormat::Rewarded, std::move(unitId)) {}
    void LoadFinished() override { OnAdLoaded.Raise(); }
    void LoadFailed(const std::string& message) override { OnAdFailedToLoad.Raise(message); }
    void Opened() override { OnAdOpening.Raise(); }
    void Rewarded() override;
    void Closed() override { OnAdClosed.Raise(); }
};

} // namespace engine
