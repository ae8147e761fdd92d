/*
 * Passes loads and shows on to AdUnit; Show drops the result, so a refused show raises no event.
 */
#include "engine/ads/InterstitialAd.h"

namespace engine {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string unitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(unitId)));
}

void InterstitialAd::LoadAd(const AdRequest& /*request*/) {
    StartLoad();
}

void InterstitialAd::Show() {
    StartShow();
}

} // namespace engine
