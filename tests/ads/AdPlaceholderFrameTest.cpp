// The advert placeholders in real frames drawn offscreen: a rewarded video's countdown covers the
// screen, the game's own canvas below it included, and the banner sits at the bottom-left.
// With SHARDWICK_TEST_SHOTS=DIR the frames are also written there for a person to look at.
#include "ads/AdsControl.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdOverlay.h"
#include "engine/render/RenderFixture.h"

#include <gtest/gtest.h>

namespace {

// A white game canvas over the whole screen, and the controller.
constexpr const char* kScene = R"({"scene": "Test", "objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "GameCanvas", "components": [{"type": "Canvas", "sort_order": 100}], "children": [
    {"name": "Sheet", "components": [
      {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
      {"type": "Image", "color": [1, 1, 1, 1]}]}]},
  {"name": "AdsCantroal", "components": [{"type": "Ads_Cantroal"}]}]})";

class AdFrames : public rendertest::RenderFixture {
protected:
    AdFrames() {
        width_ = 1280;
        height_ = 720;
    }
    static bool Near(glm::u8vec4 pixel, glm::vec3 colour) {
        return std::abs(pixel.r - colour.r * 255.0f) < 6 &&
               std::abs(pixel.g - colour.g * 255.0f) < 6 &&
               std::abs(pixel.b - colour.b * 255.0f) < 6;
    }
    // Pixels of a row (top-left origin) within [x0, x1) near the colour.
    static int CountNear(const engine::Bitmap& frame, int y, int x0, int x1, glm::vec3 colour) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            n += Near(frame.At(x, y), colour) ? 1 : 0;
        return n;
    }
};

TEST_F(AdFrames, TheRewardedCountdownCoversTheScreenAndTheBannerSitsBottomLeft) {
    engine::AdNetworkConfig config;
    config.latencySeconds = 0.1f;
    config.rewardedSeconds = 5.0f;
    engine::AdNetwork::Get().Configure(config);
    engine::Bitmap frame = Draw(kScene, 10);
    ASSERT_FALSE(frame.empty());
    // The banner: its strip at the bottom-left, the white sheet beside and above it.
    const int bannerHeight = static_cast<int>(50 * 720 / engine::AdOverlay::kReferenceHeight);
    const int bannerWidth = static_cast<int>(320 * 720 / engine::AdOverlay::kReferenceHeight);
    const glm::vec3 strip{0.13f, 0.16f, 0.24f};
    EXPECT_TRUE(Near(frame.At(4, 719 - 4), strip));
    EXPECT_TRUE(Near(frame.At(bannerWidth - 4, 719 - bannerHeight + 4), strip));
    EXPECT_TRUE(Near(frame.At(bannerWidth + 4, 719 - 4), {1, 1, 1}));
    EXPECT_TRUE(Near(frame.At(4, 719 - bannerHeight - 4), {1, 1, 1}));

    game::AdsControl::Instance->Show_RewardedAd();
    frame = Frame(3);
    const glm::vec3 backdrop{0.07f, 0.08f, 0.12f};
    const glm::vec3 panel{0.16f, 0.2f, 0.32f};
    EXPECT_TRUE(Near(frame.At(10, 10), backdrop));
    EXPECT_TRUE(Near(frame.At(4, 719 - 4), backdrop)); // the banner is under it too
    EXPECT_TRUE(Near(frame.At(640, 470), panel));
    // The countdown's gold letters, a little below the middle.
    const int countdownRow = 360 + static_cast<int>(50 * 720 / engine::AdOverlay::kReferenceHeight);
    int gold = 0;
    for (int y = countdownRow - 12; y <= countdownRow + 12; ++y)
        gold += CountNear(frame, y, 440, 840, {1.0f, 0.8f, 0.3f});
    EXPECT_GT(gold, 50);
    EXPECT_EQ(h_->Label("AdCountdown"), "Reward in 5 s");
}

} // namespace
