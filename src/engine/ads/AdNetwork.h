// AdNetwork: the simulated advert network behind the advert handles, standing in for the ad SDKs'
// servers. A load finishes after a set latency with an advert, or fails with a message (offline,
// or no fill); a shown full-screen advert stays on the screen until its close button is pressed;
// a rewarded video counts down, reports the reward and can then be closed.
//
// Its clock is the frames' unscaled time, advanced once a frame by the advert system, so a headless
// run at a fixed frame time sees every load finish on the same frame each time; it draws no random
// numbers, so it leaves the game's own random sequence (and a --seed run) as it is. Events are
// raised from that once-a-frame step, on the main thread, in the order they fell due.
// While a full-screen advert is on the screen the input belongs to the user interface alone
// (Input::SetUiExclusive), so the game reads no touch and no back key until it is closed.
// Depends on: AdUnit, input.
#pragma once

#include "engine/ads/AdUnit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AdNetworkConfig {
    float latencySeconds = 1.0f;  // seconds from a load request to its answer, 0 or more
    bool fill = true;             // false: every load fails with "no fill"
    bool offline = false;         // true: every load fails with a network error
    float rewardedSeconds = 5.0f; // length of a rewarded video, counted down on its placeholder
    std::string rewardType = "reward";
    double rewardAmount = 1.0;
};

class AdNetwork {
public:
    static constexpr const char* kOfflineMessage = "Network error: no connection";
    static constexpr const char* kNoFillMessage = "No fill: no advert is available";
    static constexpr const char* kNoUnitMessage = "Invalid request: the ad unit id is empty";

    // The current engine's network (see Context.h).
    static AdNetwork& Get();

    // A bad value (negative or not finite) is reported and replaced by the default.
    void Configure(AdNetworkConfig config);
    const AdNetworkConfig& config() const { return config_; }
    // The network's settings from the game settings ("ads.latency_seconds", "ads.fill",
    // "ads.offline").
    static AdNetworkConfig FromSettings();

    // Forgets every load, advert on screen and banner (a new engine, the end of a test).
    void Reset();

    // Advances the clock and raises what fell due. Called once a frame.
    void Tick(float unscaledSeconds);
    double clock() const { return clock_; }
    // Loads asked of the network since the last Reset.
    int loadRequests() const { return loadRequests_; }
    // Answers still to come (loads and events).
    size_t pendingCount() const { return pending_.size(); }

    // The full-screen advert on the screen now.
    struct Showing {
        AdFormat format = AdFormat::Interstitial;
        std::string unitId;
        float secondsLeft = 0; // rewarded video: countdown to the reward
        bool closable = false; // the close button is offered
    };
    std::optional<Showing> showing() const;
    // Presses the placeholder's close button; nothing while no closable advert shows.
    void CloseShowing();

    // Banners register when created; the visible ones (loaded and not hidden) are drawn.
    void AddBanner(std::weak_ptr<class BannerView> banner);
    std::vector<std::shared_ptr<BannerView>> VisibleBanners() const;

    // Raises `fire` after `seconds` (0: at the next tick).
    void Post(float seconds, std::function<void()> fire);

private:
    friend class AdUnit;
    void Load(const std::shared_ptr<AdUnit>& unit);
    bool Show(const std::shared_ptr<AdUnit>& unit);

    struct Pending {
        double due;
        uint64_t order;
        std::function<void()> fire;
    };
    struct OnScreen {
        std::shared_ptr<AdUnit> unit;
        double rewardAt = 0;
        bool rewarded = false;
    };

    AdNetworkConfig config_;
    double clock_ = 0;
    uint64_t nextOrder_ = 0;
    int loadRequests_ = 0;
    std::vector<Pending> pending_;
    std::optional<OnScreen> onScreen_;
    std::vector<std::weak_ptr<BannerView>> banners_;
};

} // namespace engine
