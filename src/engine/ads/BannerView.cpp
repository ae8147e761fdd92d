/*
 * Makes banners that are registered with the network from birth, and turns each position into an
 * anchor point, x running left to right and y bottom to top.
 */
#include "engine/ads/BannerView.h"

#include "engine/ads/AdNetwork.h"

namespace engine {

std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size,
                                               AdPosition position) {
    std::shared_ptr<BannerView> banner(new BannerView(std::move(unitId), size, position));
    // The network takes a weak pointer, so registering does not keep the banner alive; the caller
    // must hold the returned one.
    AdNetwork::Get().AddBanner(banner);
    return banner;
}

void BannerView::LoadAd(const AdRequest& /*request*/) {
    StartLoad();
}

glm::vec2 BannerView::anchor() const {
    switch (position_) {
    case AdPosition::BottomLeft:
        return {0.0f, 0.0f};
    case AdPosition::BottomRight:
        return {1.0f, 0.0f};
    case AdPosition::Bottom:
        return {0.5f, 0.0f};
    case AdPosition::TopLeft:
        return {0.0f, 1.0f};
    case AdPosition::TopRight:
        return {1.0f, 1.0f};
    case AdPosition::Top:
        return {0.5f, 1.0f};
    }
    return {0.0f, 0.0f};
}

} // namespace engine
