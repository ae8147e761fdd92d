#include "ads/Ads_Cantroal.h"

#include "engine/core/Log.h"

namespace game {

// The advertising SDK stand-ins are not part of this build yet, so no controller is ever made
// and `Instant` stays empty; a controller made by hand has nothing to show.
void Ads_Cantroal::Show_Interstitial() {
    engine::Log::Warn("Ads_Cantroal", "no advertising SDK: interstitial not shown");
}

void Ads_Cantroal::Show_Banner_Ads() {
    engine::Log::Warn("Ads_Cantroal", "no advertising SDK: banner not shown");
}

void Ads_Cantroal::Show_RewardedAd() {}

} // namespace game
