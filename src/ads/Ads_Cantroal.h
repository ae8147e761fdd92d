// Ads_Cantroal: the live advert controller, reached by every screen through its shared handle
// `Instant`. Until a controller exists in the run, `Instant` refers to nothing and every caller
// skips its advert and carries on.
// Depends on: engine core (Behaviour, Ref).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class Ads_Cantroal : public engine::Behaviour {
public:
    // The live controller; empty while the run has none.
    static inline engine::Ref<Ads_Cantroal> Instant;

    // Shows the interstitial if one has loaded, then asks for a fresh one.
    void Show_Interstitial();
    // Shows the banner.
    void Show_Banner_Ads();
    // Shows the rewarded video if one has loaded.
    void Show_RewardedAd();

    // Rewards the player earned by watching a video and the game has not yet given.
    static inline int pendingRewards = 0;

    static void ResetShared() {
        Instant = engine::Ref<Ads_Cantroal>();
        pendingRewards = 0;
    }
};

} // namespace game
