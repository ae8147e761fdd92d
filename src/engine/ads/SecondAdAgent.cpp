#include "engine/ads/SecondAdAgent.h"

#include "engine/ads/AdNetwork.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// What its placeholder names: the app key is the account's, and stays off the screen.
constexpr const char* kUnitName = "second SDK interstitial";
} // namespace

// The agent's own interstitial: it raises nothing, the second SDK reports nothing to the game.
class SecondAdAgent::Interstitial : public AdUnit {
public:
    explicit Interstitial(std::string unitId) : AdUnit(AdFormat::Interstitial, std::move(unitId)) {}
    void Load() { StartLoad(); }
    bool Show() { return StartShow(); }
};

SecondAdAgent& SecondAdAgent::Get() {
    return Context::Current().Get<SecondAdAgent>();
}

void SecondAdAgent::Init(const std::string& appKey, const std::vector<std::string>& formats) {
    if (appKey.empty()) {
        Log::Warn("ads", "second advert SDK: no app key, the agent stays uninitialised");
        return;
    }
    initialised_ = true;
    appKey_ = appKey;
    formats_ = formats;
}

void SecondAdAgent::LoadInterstitial() {
    if (!initialised_) {
        Log::Warn("ads", "second advert SDK: interstitial load before the agent was initialised");
        return;
    }
    // One advert at a time: a handle that is loading or holds an advert keeps it.
    if (!interstitial_ || interstitial_->state() == AdUnit::State::Failed ||
        interstitial_->state() == AdUnit::State::Shown)
        interstitial_ = std::make_shared<Interstitial>(kUnitName);
    interstitial_->Load();
}

void SecondAdAgent::ShowInterstitial() {
    if (interstitial_) interstitial_->Show();
}

bool SecondAdAgent::interstitialReady() const {
    return interstitial_ && interstitial_->state() == AdUnit::State::Loaded;
}

void SecondAdAgent::Reset() {
    *this = SecondAdAgent();
}

} // namespace engine
