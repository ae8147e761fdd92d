// SecondAdAgent: the one agent of the second advert SDK. It is initialised once with the game's
// app key and the advert formats to prepare; after that it loads and shows interstitials of its
// own. It reports nothing back: a show with nothing ready shows nothing, and a load before the
// agent was initialised (or with an empty app key) is only logged.
// Depends on: AdUnit, AdNetwork, core/Log.
#pragma once

#include "engine/ads/AdUnit.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SecondAdAgent {
public:
    // The current engine's agent (see Context.h).
    static SecondAdAgent& Get();

    void Init(const std::string& appKey, const std::vector<std::string>& formats);
    void LoadInterstitial();
    void ShowInterstitial();

    bool initialised() const { return initialised_; }
    const std::vector<std::string>& formats() const { return formats_; }
    bool interstitialReady() const;
    // Back to an agent that was never initialised (a new engine, the end of a test).
    void Reset();

private:
    class Interstitial;
    bool initialised_ = false;
    std::string appKey_;
    std::vector<std::string> formats_;
    std::shared_ptr<Interstitial> interstitial_;
};

} // namespace engine
