#include "engine/ads/AdNetwork.h"

#include "engine/ads/BannerView.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A setting the network cannot use falls back to its default, with a line saying so.
float Sane(float value, float fallback, const char* what) {
    // Zero passes, while a negative, infinite or NaN value does not: a latency of -2 becomes the
    // default 1.
    if (std::isfinite(value) && value >= 0.0f) return value;
    Log::Warn("ads", std::string(what) + " must be a finite number of seconds, 0 or more; using " +
                         std::to_string(fallback));
    return fallback;
}

} // namespace

AdNetwork& AdNetwork::Get() {
    return Context::Current().Get<AdNetwork>();
}

void AdNetwork::Configure(AdNetworkConfig config) {
    const AdNetworkConfig defaults;
    config.latencySeconds = Sane(config.latencySeconds, defaults.latencySeconds, "ads latency");
    config.rewardedSeconds =
        Sane(config.rewardedSeconds, defaults.rewardedSeconds, "rewarded video length");
    config_ = std::move(config);
}

AdNetworkConfig AdNetwork::FromSettings() {
    AdNetworkConfig config;
    config.latencySeconds = static_cast<float>(Settings::Number("ads.latency_seconds"));
    config.fill = Settings::Bool("ads.fill");
    config.offline = Settings::Bool("ads.offline");
    return config;
}

void AdNetwork::Reset() {
    // Handlers may hold handles that post again as they go: move everything out first.
    auto pending = std::move(pending_);
    // Moving from an optional leaves it engaged, so the test below still tells whether an advert
    // was showing and the input must be given back.
    auto onScreen = std::move(onScreen_);
    pending_.clear();
    if (onScreen_) Input::SetUiExclusive(false);
    onScreen_.reset();
    banners_.clear();
    clock_ = 0;
    nextOrder_ = 0;
    loadRequests_ = 0;
}

void AdNetwork::Post(float seconds, std::function<void()> fire) {
    // Negative delays count as zero. At clock 2.0 a delay of 1 second falls due at 3.0; the order
    // number separates entries due at the same time.
    pending_.push_back(Pending{clock_ + std::max(0.0f, seconds), nextOrder_++, std::move(fire)});
}

void AdNetwork::Load(const std::shared_ptr<AdUnit>& unit) {
    ++loadRequests_;
    std::string failure;
    if (unit->unitId().empty())
        failure = kNoUnitMessage;
    else if (config_.offline)
        failure = kOfflineMessage;
    else if (!config_.fill)
        failure = kNoFillMessage;
    // The lambda owns the unit, so a handle the game has dropped lives until its answer. Failures
    // wait out the latency too, and later configuration changes do not alter this answer.
    Post(config_.latencySeconds, [unit, failure] {
        if (unit->state_ != AdUnit::State::Loading) return;
        if (failure.empty()) {
            unit->state_ = AdUnit::State::Loaded;
            unit->LoadFinished();
        } else {
            unit->state_ = AdUnit::State::Failed;
            unit->LoadFailed(failure);
        }
    });
}

bool AdNetwork::Show(const std::shared_ptr<AdUnit>& unit) {
    // Refused before anything is changed, so the unit keeps its state.
    if (onScreen_ || unit->format() == AdFormat::Banner) return false;
    unit->state_ = AdUnit::State::Showing;
    OnScreen shown{unit};
    // Shown at clock 12 with a 5 second video, the reward falls due at 17.
    if (unit->format() == AdFormat::Rewarded) shown.rewardAt = clock_ + config_.rewardedSeconds;
    onScreen_ = std::move(shown);
    // From the next frame's input on, only the placeholder's close button can be pressed.
    Input::SetUiExclusive(true);
    Post(0.0f, [unit] { unit->Opened(); });
    return true;
}

std::optional<AdNetwork::Showing> AdNetwork::showing() const {
    if (!onScreen_) return std::nullopt;
    Showing s;
    s.format = onScreen_->unit->format();
    s.unitId = onScreen_->unit->unitId();
    const bool rewarded = s.format == AdFormat::Rewarded;
    s.secondsLeft =
        rewarded ? static_cast<float>(std::max(0.0, onScreen_->rewardAt - clock_)) : 0.0f;
    // Follows the reward flag, not the clock, so a video cannot be closed before Tick has marked
    // the reward.
    s.closable = !rewarded || onScreen_->rewarded;
    return s;
}

void AdNetwork::CloseShowing() {
    const std::optional<Showing> now = showing();
    if (!now || !now->closable) return;
    // Takes the unit out first, since emptying the slot could otherwise drop its last owner.
    std::shared_ptr<AdUnit> unit = std::move(onScreen_->unit);
    onScreen_.reset();
    Input::SetUiExclusive(false);
    unit->state_ = AdUnit::State::Shown;
    // Queued ahead of the reload, so Closed has the lower order number and comes before the load's
    // answer even at zero latency.
    Post(0.0f, [unit] { unit->Closed(); });
    if (unit->loadAfterClose_) {
        unit->loadAfterClose_ = false;
        unit->StartLoad();
    }
}

void AdNetwork::AddBanner(std::weak_ptr<BannerView> banner) {
    // Banners are held weakly; dead entries are swept here so that the list does not grow with
    // each replaced banner.
    std::erase_if(banners_, [](const std::weak_ptr<BannerView>& b) { return b.expired(); });
    banners_.push_back(std::move(banner));
}

std::vector<std::shared_ptr<BannerView>> AdNetwork::VisibleBanners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& weak : banners_)
        if (auto banner = weak.lock(); banner && banner->visible())
            out.push_back(std::move(banner));
    return out;
}

void AdNetwork::Tick(float unscaledSeconds) {
    if (std::isfinite(unscaledSeconds) && unscaledSeconds > 0.0f) clock_ += unscaledSeconds;

    // Only what was due when the tick began: an answer posted by a handler waits for the next
    // tick, so a handler that asks again at zero latency cannot keep this loop going.
    std::vector<Pending> due;
    // Due entries leave the queue before one fires, so a handler can post without disturbing the
    // loop below.
    std::erase_if(pending_, [&](Pending& p) {
        if (p.due > clock_) return false;
        due.push_back(std::move(p));
        return true;
    });
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : due)
        p.fire();

    // After the opening it may have just raised: a video's reward never comes before it opened.
    if (onScreen_ && onScreen_->unit->format() == AdFormat::Rewarded && !onScreen_->rewarded &&
        clock_ >= onScreen_->rewardAt) {
        // Set before the callback, so the reward is reported once and a handler may already close
        // the advert.
        onScreen_->rewarded = true;
        // Keeps the unit alive if its handler closes the advert and empties the slot.
        std::shared_ptr<AdUnit> unit = onScreen_->unit;
        unit->Rewarded();
    }
}

} // namespace engine
