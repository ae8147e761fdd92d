// InterstitialAd: a full-screen advert of the primary advert SDK. Created for a unit identifier
// (nothing is fetched yet), loaded with a request in the background, shown once it has loaded; a
// shown advert covers the screen until the player closes it, and the handle is then spent (load
// it again, or make a new one, for the next advert).
// Depends on: AdUnit, AdEvent, AdRequest, AdNetwork.
#pragma once

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdRequest.h"
#include "engine/ads/AdUnit.h"

#include <memory>
#include <string>

namespace engine {

class InterstitialAd : public AdUnit {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string unitId);

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad; // the network's message
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    // The player followed the advert out of the game; the stand-in's placeholder has no link, so
    // it never happens here.
    AdEvent<> OnAdLeavingApplication;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return state() == State::Loaded; }
    // Covers the screen with the advert when it has loaded; returns at once either way.
    void Show();

private:
    explicit InterstitialAd(std::string unitId)
        : AdUnit(AdFormat::Interstitial, std::move(unitId)) {}
    void LoadFinished() override { OnAdLoaded.Raise(); }
    void LoadFailed(const std::string& message) override { OnAdFailedToLoad.Raise(message); }
    void Opened() override { OnAdOpening.Raise(); }
    void Closed() override { OnAdClosed.Raise(); }
};

} // namespace engine
