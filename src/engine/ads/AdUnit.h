// AdUnit: one advert handle as the simulated advert network sees it — its format, its unit
// identifier and where it stands (loading, loaded, failed, on screen, shown). The handles the game
// holds (InterstitialAd, BannerView, RewardedAd, the second SDK's interstitial) derive from it and
// turn the network's callbacks into their events.
//
// Handles are shared: the game drops a handle when it asks for a fresh one, and the network keeps
// a handle it is still loading or showing until that work ends, so no event is ever lost.
// Depends on: nothing.
#pragma once

#include <memory>
#include <string>

namespace engine {

enum class AdFormat { Interstitial, Banner, Rewarded };

class AdUnit : public std::enable_shared_from_this<AdUnit> {
public:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Shown };

    virtual ~AdUnit() = default;
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    State state() const { return state_; }

protected:
    AdUnit(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}

    // Asks the network for an advert. A handle that is loading or holds an advert keeps it; one
    // that is on the screen loads again as soon as it is closed.
    void StartLoad();
    // Puts a loaded full-screen advert on the screen; false (nothing changes) when it is not
    // loaded or another full-screen advert is showing.
    bool StartShow();

    // The network's callbacks, on the main thread. The state has already changed.
    virtual void LoadFinished() {}
    virtual void LoadFailed(const std::string& /*message*/) {}
    virtual void Opened() {}
    virtual void Rewarded() {}
    virtual void Closed() {}

private:
    friend class AdNetwork;
    AdFormat format_;
    std::string unitId_;
    State state_ = State::Idle;
    bool loadAfterClose_ = false;
};

} // namespace engine
