// The advert SDK stand-ins on a bare scene: loads against the simulated network, the full-screen
// placeholder and its hold on the input, the rewarded video's countdown, the banner strip and the
// second SDK's agent.
#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdOverlay.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"
#include "engine/ads/SecondAdAgent.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// One game button over the whole screen, to see whether a tap reaches the game.
constexpr const char* kScene = R"({"scene": "Test", "objects": [
  {"name": "GameCanvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "btnGame", "components": [
      {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
      {"type": "Image"}, {"type": "Button"}]}]}]})";

// Shared fixture: a scene with one button over the whole screen, a counter on that button, and a
// network with known delays. GoogleTest builds a new fixture for each test, so the harness and the
// counter start fresh, while the network is reached through its static Get().
class AdStandIn : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a scene that does not load
    // stops here, before the button is looked up and dereferenced.
    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        ASSERT_TRUE(h.LoadText(kScene));
        // Starts from a default config, so an offline or no-fill setting from an earlier test is
        // not carried over. Half a second of latency is 30 frames of 1/60 s.
        engine::AdNetworkConfig config;
        config.latencySeconds = 0.5f;
        config.rewardedSeconds = 1.0f;
        network().Configure(config);
        h.world().Find("btnGame")->GetComponent<engine::Button>()->AddListener(
            [this] { ++gameTaps; });
    }
    static engine::AdNetwork& network() { return engine::AdNetwork::Get(); }
    // Stands for "can be found by name", so it gives false both before an object is made and after
    // it has been hidden or closed.
    bool Active(const char* name) const { return h.Find(name) != nullptr; }
    // Touches the middle of the 1280x720 screen by position, not by object name, so whatever lies
    // on top there gets it. The Step between down and up puts press and release in separate
    // frames.
    void TapCentre() {
        h.TouchDown(0, 640, 360);
        h.Step();
        h.TouchUp(0, 640, 360);
        h.Step();
    }

    testsupport::Harness h;
    int gameTaps = 0;
};

// One row of the load table: the network's condition, the unit asked for and the answer expected.
// The failure text also picks which branch of the test's checks runs.
struct LoadCase {
    const char* name;
    bool offline;
    bool fill;
    const char* unit;
    const char* failure; // null: the advert loads
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// LoadCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class Loads : public AdStandIn, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(Loads, AnswerAfterTheLatencyOfUnscaledTimeOnce) {
    const LoadCase& c = GetParam();
    // Edits a copy of the current config, so the fixture's half-second latency stays in force.
    engine::AdNetworkConfig config = network().config();
    config.offline = c.offline;
    config.fill = c.fill;
    network().Configure(config);
    // The result screen stops game time; adverts still arrive.
    engine::Time::SetTimeScale(0.0f);

    auto ad = engine::InterstitialAd::Create(c.unit);
    int loaded = 0;
    std::vector<std::string> failures;
    ad->OnAdLoaded += [&] { ++loaded; };
    ad->OnAdFailedToLoad += [&](const std::string& m) { failures.push_back(m); };
    ad->LoadAd(engine::AdRequest::Default());
    ad->LoadAd(engine::AdRequest::Default()); // asked twice while loading: one answer

    // 29 / 60 is about 0.483 s, and the two frames stepped below bring it to 31 / 60, about 0.517
    // s, so the answer has to fall between the two checks.
    h.Step(29); // 29 frames of 1/60 s: not yet half a second
    EXPECT_EQ(loaded + failures.size(), 0u);
    EXPECT_FALSE(ad->IsLoaded());
    h.Step(2);
    // Holds for every row: the repeated LoadAd adds nothing to the count, and a request that is
    // going to fail is still counted.
    EXPECT_EQ(network().loadRequests(), 1);
    if (c.failure) {
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(failures, std::vector<std::string>{c.failure});
        EXPECT_FALSE(ad->IsLoaded());
    } else {
        EXPECT_EQ(loaded, 1);
        EXPECT_TRUE(failures.empty());
        EXPECT_TRUE(ad->IsLoaded());
    }
    // Two more seconds, four times the latency, give a second answer to the repeated request time
    // to turn up.
    h.Step(120);
    EXPECT_EQ(loaded + failures.size(), 1u);
    // The scale is set through a static call, so it is put back. The checks above are all EXPECTs,
    // which do not return early, so a failed one still leads here.
    engine::Time::SetTimeScale(1.0f);
}

// The row with both offline and no fill fixes the precedence: the offline message wins. Row names
// become test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Network, Loads,
    ::testing::Values(LoadCase{"online", false, true, "unit-1", nullptr},
                      LoadCase{"offline", true, true, "unit-1", engine::AdNetwork::kOfflineMessage},
                      LoadCase{"no_fill", false, false, "unit-1",
                               engine::AdNetwork::kNoFillMessage},
                      LoadCase{"offline_beats_no_fill", true, false, "unit-1",
                               engine::AdNetwork::kOfflineMessage},
                      LoadCase{"empty_unit", false, true, "", engine::AdNetwork::kNoUnitMessage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdStandIn, BadNetworkSettingsFallBackToTheDefaults) {
    engine::AdNetworkConfig config;
    config.latencySeconds = -3.0f;
    config.rewardedSeconds = std::numeric_limits<float>::infinity();
    network().Configure(config);
    // The expected values come from a fresh config, not from the fixture's 0.5 and 1, so a
    // rejected setting goes to the struct's default and the test follows if that default changes.
    EXPECT_EQ(network().config().latencySeconds, engine::AdNetworkConfig{}.latencySeconds);
    EXPECT_EQ(network().config().rewardedSeconds, engine::AdNetworkConfig{}.rewardedSeconds);
    EXPECT_TRUE(h.Logged("[ads] ads latency must be a finite number of seconds"));
}

TEST_F(AdStandIn, AShownInterstitialCoversTheScreenAndHoldsTheInputUntilClosed) {
    auto ad = engine::InterstitialAd::Create("unit-1");
    std::vector<std::string> events;
    ad->OnAdOpening += [&] { events.push_back("opening"); };
    ad->OnAdClosed += [&] { events.push_back("closed"); };
    ad->Show(); // not loaded: nothing
    h.Step();
    EXPECT_FALSE(network().showing());
    ad->LoadAd(engine::AdRequest::Default());
    h.StepSeconds(0.6f);

    // A finger already down when the advert opens is lost to the game.
    h.TouchDown(3, 100, 100);
    h.Step();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    ad->Show();
    h.Step();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    // The held finger is reported for one more frame as Canceled instead of vanishing, so game
    // code following it gets an end to the touch.
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Canceled);
    h.TouchUp(3, 100, 100);
    h.Step();

    EXPECT_TRUE(Active("AdFullScreen"));
    EXPECT_TRUE(Active(engine::AdOverlay::kCloseButtonName));
    // Showing uses up the load at once, not when the advert closes.
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_EQ(events, std::vector<std::string>{"opening"});

    // Taps, drags and the back key do not reach the game.
    TapCentre();
    h.TouchDown(0, 200, 200);
    h.Step();
    EXPECT_EQ(engine::Input::touchCount(), 0);
    h.TouchUp(0, 200, 200);
    // The back key is hidden from the game and does not dismiss the advert either: showing() is
    // still true below.
    h.PressBack();
    h.Step();
    EXPECT_FALSE(engine::Input::backKeyDown());
    EXPECT_EQ(gameTaps, 0);
    EXPECT_TRUE(network().showing());

    ASSERT_TRUE(h.Tap(engine::AdOverlay::kCloseButtonName));
    h.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_FALSE(Active("AdFullScreen"));
    EXPECT_FALSE(engine::Input::uiExclusive());
    // The same tap that was swallowed above now counts, which proves that the earlier zero came
    // from the advert and not from a badly aimed touch.
    TapCentre();
    EXPECT_EQ(gameTaps, 1);

    ad->Show(); // spent
    h.Step();
    EXPECT_FALSE(network().showing());
}

TEST_F(AdStandIn, ARewardedVideoCountsDownThenRewardsThenCloses) {
    auto video = engine::RewardedAd::Create("unit-2");
    std::vector<std::string> events;
    video->OnAdOpening += [&] { events.push_back("opening"); };
    video->OnAdFailedToShow +=
        [&](const std::string& m) { events.push_back("failed to show: " + m); };
    video->OnUserEarnedReward += [&](const engine::AdReward& r) {
        events.push_back("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    };
    video->OnAdClosed += [&] { events.push_back("closed"); };

    // Unlike the interstitial, which ignores a Show with nothing loaded, the rewarded video
    // reports it through OnAdFailedToShow.
    video->Show();
    h.Step();
    ASSERT_EQ(events, std::vector<std::string>{std::string("failed to show: ") +
                                               engine::RewardedAd::kNotReadyMessage});
    events.clear();

    video->LoadAd(engine::AdRequest::Default());
    h.StepSeconds(0.6f);
    video->Show();
    // Two frames leave about 0.97 s of the one-second video, and the label still reads 1, not 0.
    h.Step(2);
    EXPECT_EQ(h.Label("AdCountdown"), "Reward in 1 s");
    // There is no way out before the reward: the close button does not exist yet, so Tap finds
    // nothing and returns false.
    EXPECT_FALSE(Active(engine::AdOverlay::kCloseButtonName));
    EXPECT_FALSE(h.Tap(engine::AdOverlay::kCloseButtonName));

    // Another full-screen advert cannot come over it.
    auto other = engine::RewardedAd::Create("unit-3");
    other->OnAdFailedToShow += [&](const std::string& m) { events.push_back("other: " + m); };
    other->LoadAd(engine::AdRequest::Default());
    // Long enough for the second advert to load, yet only about 0.58 s into the first video, so it
    // is still counting down when the other asks to show.
    h.StepSeconds(0.55f);
    other->Show();

    // Takes the first video to about 1.08 s, past its end. The reward arrives on its own, before
    // the close button is tapped, and "closed" is not in the list yet.
    h.StepSeconds(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "opening", std::string("other: ") + engine::RewardedAd::kBusyMessage,
                          "reward reward 1"}));
    EXPECT_EQ(h.Label("AdCountdown"), "Reward earned");
    ASSERT_TRUE(h.Tap(engine::AdOverlay::kCloseButtonName));
    h.Step();
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(events.size(), 4u);
    EXPECT_FALSE(network().showing());
}

// On a phone with a notch the strip keeps to the safe area, on whichever corner it sits.
TEST_F(AdStandIn, TheBannerStaysInsideTheSafeArea) {
    engine::Screen::SetSize(2400, 1080);
    // Origin and size in pixels: the right edge is 132 + 2136 = 2268 and the top edge is 20 + 1040
    // = 1060, the figures used for the top-right case below.
    engine::Screen::SetSafeArea(engine::Rect{132, 20, 2136, 1040});
    struct Case {
        engine::AdPosition position;
        float x, y; // the strip's lower-left corner, pixels
    };
    // Pixels per layout unit. The banner is 320 by 50 units, so its pixel size grows with the
    // screen height.
    const float dp = 1080.0f / engine::AdOverlay::kReferenceHeight;
    const Case cases[] = {
        {engine::AdPosition::BottomLeft, 132.0f, 20.0f},
        {engine::AdPosition::TopRight, 2268.0f - 320.0f * dp, 1060.0f - 50.0f * dp}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        auto banner = engine::BannerView::Create("unit-s", engine::AdSize::Banner(), c.position);
        banner->LoadAd(engine::AdRequest::Default());
        h.StepSeconds(0.5f);
        ASSERT_TRUE(Active("AdBanner"));
        const engine::Rect r = engine::RectTransform::ScreenRectOf(*h.Find("AdBanner"));
        EXPECT_NEAR(r.x, c.x, 0.5f);
        EXPECT_NEAR(r.y, c.y, 0.5f);
        // Drops the strip and lets a frame pass, so the next case does not find the old AdBanner
        // by name.
        banner.reset();
        h.Step();
    }
    // SetUp sets the size again for the next test but does not touch the safe area, so that has to
    // be cleared here.
    engine::Screen::ClearSafeArea();
    engine::Screen::SetSize(1280, 720);
}

TEST_F(AdStandIn, TheBannerIsAStandardStripAtTheBottomLeftOnceLoaded) {
    auto banner = engine::BannerView::Create("unit-b", engine::AdSize::Banner(),
                                             engine::AdPosition::BottomLeft);
    banner->LoadAd(engine::AdRequest::Default());
    // One frame is far short of the latency, so nothing is drawn yet. Once loaded, the strip
    // appears without a call to Show.
    h.Step();
    EXPECT_FALSE(Active("AdBanner"));
    h.StepSeconds(0.5f);
    ASSERT_TRUE(Active("AdBanner"));

    const engine::Rect r = engine::RectTransform::ScreenRectOf(*h.Find("AdBanner"));
    const float dp = 720.0f / engine::AdOverlay::kReferenceHeight;
    EXPECT_FLOAT_EQ(r.x, 0.0f);
    EXPECT_FLOAT_EQ(r.y, 0.0f);
    EXPECT_NEAR(r.width, 320.0f * dp, 0.5f);
    EXPECT_NEAR(r.height, 50.0f * dp, 0.5f);
    // A banner leaves the input with the game, unlike the full-screen adverts.
    EXPECT_FALSE(engine::Input::uiExclusive());

    banner->Hide();
    h.Step();
    EXPECT_FALSE(Active("AdBanner"));
    // Show after Hide brings the strip back without another LoadAd.
    banner->Show();
    h.Step();
    EXPECT_TRUE(Active("AdBanner"));

    // The overlay survives a scene load; the banner stays.
    ASSERT_TRUE(h.LoadText(kScene));
    h.Step();
    EXPECT_TRUE(Active("AdBanner"));
}

TEST_F(AdStandIn, AFailedBannerNeverShows) {
    engine::AdNetworkConfig config = network().config();
    config.offline = true;
    network().Configure(config);
    auto banner = engine::BannerView::Create("unit-b", engine::AdSize::Banner(),
                                             engine::AdPosition::BottomLeft);
    banner->LoadAd(engine::AdRequest::Default());
    // Twice the latency, so the failure has already been delivered when Show is called.
    h.StepSeconds(1.0f);
    banner->Show();
    h.Step();
    EXPECT_FALSE(Active("AdBanner"));
    EXPECT_EQ(h.world().FindRoot(engine::AdOverlay::kRootName), nullptr); // nothing was ever drawn
}

TEST_F(AdStandIn, TheSecondAgentLoadsAndShowsOnlyOnceInitialised) {
    engine::SecondAdAgent& agent = engine::SecondAdAgent::Get();
    // Needs the agent to be uninitialised when the test starts. The early load is only logged, and
    // the count of one further down shows that it never reached the network.
    agent.LoadInterstitial();
    EXPECT_TRUE(h.Logged("interstitial load before the agent was initialised"));
    agent.Init("", {"interstitial"});
    EXPECT_FALSE(agent.initialised());

    // An Init refused for its empty key does not block a later one with a key.
    agent.Init("key", {"rewardedvideo", "interstitial"});
    agent.ShowInterstitial(); // nothing ready: harmless
    h.Step();
    EXPECT_FALSE(network().showing());
    agent.LoadInterstitial();
    agent.LoadInterstitial(); // one at a time
    h.StepSeconds(0.6f);
    EXPECT_EQ(network().loadRequests(), 1);
    EXPECT_TRUE(agent.interstitialReady());
    agent.ShowInterstitial();
    h.Step();
    // The agent's advert goes through the same network and overlay as the first SDK's, so
    // showing() and the close button's name work for both.
    ASSERT_TRUE(network().showing());
    EXPECT_EQ(h.Label("AdDetail").find("key"), std::string::npos); // the key stays off the screen
    ASSERT_TRUE(h.Tap(engine::AdOverlay::kCloseButtonName));
    EXPECT_FALSE(network().showing());
}

} // namespace
