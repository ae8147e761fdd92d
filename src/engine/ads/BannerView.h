// BannerView: the primary advert SDK's banner, a strip of the standard banner size anchored at
// a corner of the screen. As on the phone, a banner shows itself as soon as it has loaded; Hide
// takes it off the screen and Show brings it back. It never covers the screen and never takes
// the game's input away, but it does take the taps that land on it.
// Depends on: AdUnit, AdRequest, AdNetwork.
#pragma once

#include "engine/ads/AdRequest.h"
#include "engine/ads/AdUnit.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

// The SDK's standard banner: 320 x 50 density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return AdSize{}; }
};

enum class AdPosition { BottomLeft, BottomRight, Bottom, TopLeft, TopRight, Top };

class BannerView : public AdUnit {
public:
    static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, AdPosition position);

    void LoadAd(const AdRequest& request);
    void Show() { hidden_ = false; }
    void Hide() { hidden_ = true; }

    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool hidden() const { return hidden_; }
    // On the screen now: loaded and not hidden.
    bool visible() const { return state() == State::Loaded && !hidden_; }
    // Where the strip lies, as the corner it is anchored at (0..1 across the screen).
    glm::vec2 anchor() const;

private:
    BannerView(std::string unitId, AdSize size, AdPosition position)
        : AdUnit(AdFormat::Banner, std::move(unitId)), size_(size), position_(position) {}

    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
};

} // namespace engine
