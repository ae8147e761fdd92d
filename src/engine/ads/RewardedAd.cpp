#include "engine/ads/RewardedAd.h"

#include "engine/ads/AdNetwork.h"

#include <memory>

namespace engine {

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string unitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(unitId)));
}

void RewardedAd::LoadAd(const AdRequest& /*request*/) {
    StartLoad();
}

void RewardedAd::Show() {
    if (StartShow()) return;
    // As the SDK does, the failure comes back as an event, not from the call.
    const std::string message = IsLoaded() ? kBusyMessage : kNotReadyMessage;
    std::weak_ptr<RewardedAd> self = std::static_pointer_cast<RewardedAd>(shared_from_this());
    AdNetwork::Get().Post(0.0f, [self, message] {
        if (auto ad = self.lock()) ad->OnAdFailedToShow.Raise(message);
    });
}

void RewardedAd::Rewarded() {
    const AdNetworkConfig& config = AdNetwork::Get().config();
    OnUserEarnedReward.Raise(AdReward{config.rewardType, config.rewardAmount});
}

} // namespace engine
