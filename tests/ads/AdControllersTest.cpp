// The game's advert controllers over the stand-in network, on small scenes that hold them as the
// game's scenes do.
#include "ads/AdsControl.h"
#include "ads/AdsManager.h"
#include "ads/GameIdsAndLinks.h"
#include "ads/RelayAdsControl.h"
#include "app/SceneLookup.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdOverlay.h"
#include "engine/ads/SecondAdAgent.h"
#include "engine/core/Settings.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Names no unit ids, so the adverts this controller asks for carry the units from the settings.
// The first test compares all three handles against them.
constexpr const char* kControllerScene = R"({"scene": "Test", "objects": [
  {"name": "AdsCantroal", "components": [{"type": "Ads_Cantroal"}]}]})";

// Gives the two platforms different interstitial ids, so a mix-up between them would show: the
// tests expect "scene-interstitial", the Android one. No banner id is set, and the test of the
// published set expects that one to come out empty.
constexpr const char* kManagerScene = R"({"scene": "Test", "objects": [
  {"name": "IDs", "components": [{"type": "GameIDsnLinks", "AndroidPrimeInterstatialID": "scene-interstitial",
                                  "IphonePrimeInterstatialID": "iphone-interstitial"}]},
  {"name": "AdsManager", "components": [{"type": "AdsManager"}]}]})";

// Leaves the app key out on purpose, so that the relay has to fall back on the settings for it.
constexpr const char* kRelayScene = R"({"scene": "Test", "objects": [
  {"name": "Relay", "components": [{"type": "Relay_Ads_Cantroal"}]}]})";

// Gives each test its own preference file, a 1280x720 screen and a network with short, fixed
// delays. A test that needs another network calls Network() again before it loads a scene, because
// the controllers send their requests in the first frame. The network and the screen are reached
// through static calls and outlive a single test, so SetUp puts them back to known values.
class Adverts : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs in parallel apart, and the counter keeps the tests within
        // one process apart, so no test reads preferences another one stored.
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("shardwick-ads-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        // Opened before any scene loads, so that whatever a test stores here is in place when the
        // controllers start. The pointer is borrowed from Prefs and must not be deleted.
        store = &engine::Prefs::Open((dir_ / "prefs.json").string());
        engine::Screen::SetSize(1280, 720);
        Network({});
    }
    void TearDown() override {
        // With an error code the removal reports failure instead of throwing, so a leftover
        // directory can't fail a test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Overwrites both times whatever the caller put in them, so a test chooses only things like
    // offline or fill. Every wait in this fixture is worked out from these numbers: an answer
    // takes 0.5 s and a rewarded video counts down for 1 s.
    static void Network(engine::AdNetworkConfig config) {
        config.latencySeconds = 0.5f;
        config.rewardedSeconds = 1.0f;
        engine::AdNetwork::Get().Configure(config);
    }
    static engine::AdNetwork& network() { return engine::AdNetwork::Get(); }
    // Dereferences the instance unchecked, so a scene with the controller must have been loaded
    // first.
    static game::AdsControl& controller() { return *game::AdsControl::Instance.Get(); }
    // Loads the scene and lets its first frame and the network's answers pass.
    void Start(const char* scene) {
        // A failed ASSERT returns from this helper only, and the calling test carries on with its
        // next line.
        ASSERT_TRUE(h.LoadText(scene));
        // Just over the 0.5 s latency: requests made in the first frame have been answered, loaded
        // or failed, by the time this returns.
        h.StepSeconds(0.6f);
    }
    // Picks the log lines that begin with the prefix, in the order they were written, so a test
    // can check both the sequence of events and that no extra one came.
    std::vector<std::string> Lines(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : h.Logs())
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    testsupport::Harness h;
    engine::PrefStore* store = nullptr;

private:
    std::filesystem::path dir_;
};

TEST_F(Adverts, TheFirstFrameRequestsTheThreeAdvertsForTheSettingsUnits) {
    Start(kControllerScene);
    game::AdsControl& ads = controller();
    // Stops the test here if a handle is missing, since the lines below dereference all three.
    ASSERT_TRUE(ads.interstitial && ads.bannerView && ads.rewardedAd);
    EXPECT_EQ(ads.interstitial->unitId(), engine::Settings::Text("ads.interstitial_unit"));
    EXPECT_EQ(ads.bannerView->unitId(), engine::Settings::Text("ads.banner_unit"));
    EXPECT_EQ(ads.rewardedAd->unitId(), engine::Settings::Text("ads.rewarded_unit"));
    EXPECT_TRUE(ads.interstitial->IsLoaded());
    EXPECT_TRUE(ads.rewardedAd->IsLoaded());
    EXPECT_EQ(ads.bannerView->position(), engine::AdPosition::BottomLeft);
    EXPECT_EQ(network().loadRequests(), 3);
    EXPECT_TRUE(h.Logged("HandleRewardedAdLoaded event received"));
}

struct ShowCase {
    const char* name;
    bool offline;
    int shownBySecondCall; // the advert on the screen after both calls, by handle (0: none)
};
// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << c.name;
}

class TwoQuickCalls : public Adverts, public ::testing::WithParamInterface<ShowCase> {};

// The first call shows the ready advert; the second finds the fresh, unloaded handle, shows
// nothing and asks for yet another. Offline nothing is ever shown, and each call still asks.
TEST_P(TwoQuickCalls, ShowInterstitialShowsWhatIsReadyAndAlwaysAsksAgain) {
    engine::AdNetworkConfig config;
    config.offline = GetParam().offline;
    // Replaces the configuration from SetUp, and has to come before Start, whose first frame
    // already sends the requests.
    Network(config);
    Start(kControllerScene);
    game::AdsControl& ads = controller();
    // Each handle is kept before the next call replaces it in the controller, so identity and
    // state can still be compared afterwards.
    const auto first = ads.interstitial;
    const int loadsBefore = network().loadRequests();

    ads.Show_Interstitial();
    const auto second = ads.interstitial;
    ads.Show_Interstitial();
    const auto third = ads.interstitial;
    h.Step();

    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_EQ(network().loadRequests(), loadsBefore + 2);
    // Holds offline as well: a failure is also reported only after the 0.5 s latency, and a single
    // frame has passed.
    EXPECT_EQ(second->state(), engine::AdUnit::State::Loading); // dropped, still loading
    const std::optional<engine::AdNetwork::Showing> shown = network().showing();
    EXPECT_EQ(shown.has_value(), GetParam().shownBySecondCall == 1);
    // Offline the first handle had already failed during Start's 0.6 s, so the show call left it
    // as it was.
    EXPECT_EQ(first->state(),
              GetParam().offline ? engine::AdUnit::State::Failed : engine::AdUnit::State::Showing);
}

INSTANTIATE_TEST_SUITE_P(Network, TwoQuickCalls,
                         ::testing::Values(ShowCase{"online", false, 1},
                                           ShowCase{"offline", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Adverts, ASecondCopyRemovesItselfAndLeavesTheFirstControllersAdvertsAlone) {
    Start(kControllerScene);
    game::AdsControl* first = &controller();
    // Makes the banner visible first, so that the checks at the end can tell whether the second
    // copy hid or destroyed it.
    first->Show_Banner_Ads();
    const auto interstitial = first->interstitial;
    const auto banner = first->bannerView;
    const auto rewarded = first->rewardedAd;
    const int loads = network().loadRequests();

    ASSERT_TRUE(h.LoadText(kControllerScene)); // the main menu again
    // Twice the latency, so a request by the copy would have been both counted and answered by
    // now.
    h.StepSeconds(1.0f);

    EXPECT_EQ(game::AdsControl::Instance.Get(), first);
    int controllers = 0;
    for (const auto& root : h.world().roots())
        if (root->GetComponent<game::AdsControl>()) ++controllers;
    EXPECT_EQ(controllers, 1);
    EXPECT_EQ(first->interstitial, interstitial);
    EXPECT_EQ(first->bannerView, banner);
    EXPECT_EQ(first->rewardedAd, rewarded);
    EXPECT_EQ(network().loadRequests(), loads); // the copy asked for nothing
    EXPECT_TRUE(banner->visible());
    EXPECT_NE(h.Find("AdBanner"), nullptr);
}

TEST_F(Adverts, ARewardedVideoWatchedToTheEndRewardsThenClosesEachStartingAFreshLoad) {
    Start(kControllerScene);
    game::AdsControl& ads = controller();
    const auto watched = ads.rewardedAd;
    ads.Show_RewardedAd();
    // Enough frames for the opening event to arrive, yet far short of the 1 s countdown, so no
    // reward is pending and the handle is still the watched one.
    h.Step(2);
    EXPECT_TRUE(h.Logged("HandleRewardedAdOpening event received"));
    EXPECT_EQ(ads.rewardedAd, watched);
    EXPECT_EQ(game::AdsControl::pendingRewards, 0);

    // Together with the two frames above this passes the 1 s countdown by a few frames. The load
    // started by the reward is therefore only a few frames old and still loading.
    h.StepSeconds(1.0f); // the countdown
    const auto afterReward = ads.rewardedAd;
    EXPECT_NE(afterReward, watched);
    EXPECT_EQ(afterReward->state(), engine::AdUnit::State::Loading);
    EXPECT_EQ(game::AdsControl::pendingRewards, 1);

    ASSERT_TRUE(h.Tap(engine::AdOverlay::kCloseButtonName));
    h.Step();
    EXPECT_NE(ads.rewardedAd, afterReward); // the close replaced the reward's handle
    // Only one Loaded line is expected, because neither of the two fresh loads has had its 0.5 s
    // yet.
    EXPECT_EQ(Lines("HandleRewarded"),
              (std::vector<std::string>{"HandleRewardedAdLoaded event received",
                                        "HandleRewardedAdOpening event received",
                                        "HandleRewardedAdRewarded event received for 1 reward",
                                        "HandleRewardedAdClosed event received"}));
    h.StepSeconds(0.6f);
    EXPECT_TRUE(ads.rewardedAd->IsLoaded());
    // Closing adds no reward of its own: the one from the countdown is still the only one pending.
    EXPECT_EQ(game::AdsControl::pendingRewards, 1);
}

// On a phone with a notch the placeholder still covers the whole screen, but its close button
// stays where a finger can reach it: inside the safe area.
TEST_F(Adverts, ThePlaceholdersCloseButtonStaysInsideTheSafeArea) {
    engine::Screen::SetSize(2400, 1080);
    // Cuts 132 pixels off the left and right (132 + 2136 = 2268 of 2400) and 40 off the top (1040
    // of 1080). Y grows upwards here, so the bottom edge stays at 0.
    const engine::Rect safe{132, 0, 2136, 1040};
    engine::Screen::SetSafeArea(safe);
    Start(kControllerScene);
    controller().Show_Interstitial();
    h.Step();
    ASSERT_TRUE(network().showing());
    const engine::Button* close =
        app::FindActiveButton(h.world(), engine::AdOverlay::kCloseButtonName);
    ASSERT_NE(close, nullptr);
    const engine::Rect r = close->ScreenRect();
    EXPECT_GE(r.x, safe.x);
    EXPECT_LE(r.x + r.width, safe.x + safe.width);
    EXPECT_GE(r.y, safe.y);
    EXPECT_LE(r.y + r.height, safe.y + safe.height);
    // Being inside the area isn't enough, as a button in the middle would pass too. The right edge
    // must lie above 2208 and at most at 2268, the top edge above 980 and at most at 1040.
    EXPECT_GT(r.x + r.width, safe.x + safe.width - 60) << "at the safe area's top right";
    EXPECT_GT(r.y + r.height, safe.y + safe.height - 60);
    ASSERT_TRUE(h.Tap(engine::AdOverlay::kCloseButtonName));
    EXPECT_FALSE(network().showing());
    // SetUp restores the screen size but not the safe area, so the notch is cleared here before
    // the next test.
    engine::Screen::ClearSafeArea();
    engine::Screen::SetSize(1280, 720);
}

struct FailCase {
    const char* name;
    bool offline;
    bool fill;
    const char* message;
};
void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedRewardedLoad : public Adverts, public ::testing::WithParamInterface<FailCase> {};

// A failed load is not retried, neither by the failure handler nor by a later show call. The
// handle stays the failed one, the request count stands still, and the failure message remains the
// only rewarded line in the log.
TEST_P(FailedRewardedLoad, LeavesShowRewardedAdInertForTheRun) {
    engine::AdNetworkConfig config;
    config.offline = GetParam().offline;
    config.fill = GetParam().fill;
    Network(config);
    Start(kControllerScene);
    EXPECT_TRUE(h.Logged(std::string("HandleRewardedAdFailedToLoad event received with message: ") +
                         GetParam().message));
    const int loads = network().loadRequests();
    const auto failed = controller().rewardedAd;
    for (int i = 0; i < 3; ++i) {
        controller().Show_RewardedAd();
        // Longer than the latency, so a retry started by the call would also have left its own
        // Loaded or Failed line.
        h.StepSeconds(1.0f);
    }
    EXPECT_EQ(controller().rewardedAd, failed);
    EXPECT_EQ(network().loadRequests(), loads);
    EXPECT_FALSE(network().showing());
    EXPECT_EQ(Lines("HandleRewarded").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Network, FailedRewardedLoad,
    ::testing::Values(FailCase{"offline", true, true, engine::AdNetwork::kOfflineMessage},
                      FailCase{"no_fill", false, false, engine::AdNetwork::kNoFillMessage}),
    [](const auto& info) { return std::string(info.param.name); });

struct GateCase {
    const char* name;
    // Empty means the key is never written, which is a different case from storing some other
    // text.
    std::optional<std::string> stored;
    const char* logged;
    bool shows;
};
void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

class Gate : public Adverts, public ::testing::WithParamInterface<GateCase> {};

// The stored text is compared exactly, case included, and a missing key is logged as "No". Unlike
// the other controller, this one keeps a single handle and loads it again after the close, so the
// request count rises while the handle stays the same.
TEST_P(Gate, ShowInterstitialShowsAndReloadsOnlyForAnExactYes) {
    const GateCase& c = GetParam();
    if (c.stored) store->SetString(game::AdsManager::kGateKey, *c.stored);
    Start(kManagerScene);
    game::AdsManager& manager = *game::AdsManager::Instance.Get();
    const auto handle = manager.interstitial;
    EXPECT_EQ(handle->unitId(), "scene-interstitial");
    ASSERT_TRUE(handle->IsLoaded());
    const int loads = network().loadRequests();

    manager.ShowInterstitial();
    h.Step();
    EXPECT_EQ(Lines("Tovin : "), std::vector<std::string>{c.logged});
    EXPECT_EQ(network().showing().has_value(), c.shows);
    EXPECT_EQ(manager.interstitial, handle); // always the one handle
    if (c.shows) {
        EXPECT_TRUE(h.Logged("HandleAdOpened event received"));
        ASSERT_TRUE(h.Tap(engine::AdOverlay::kCloseButtonName));
        // The closed event and the reload it triggers are checked after one more frame.
        h.Step();
        EXPECT_TRUE(h.Logged("HandleAdClosed event received"));
        EXPECT_EQ(network().loadRequests(), loads + 1); // reloaded on the same handle
        h.StepSeconds(0.6f);
        EXPECT_TRUE(handle->IsLoaded());
    } else {
        h.StepSeconds(1.0f);
        EXPECT_EQ(network().loadRequests(), loads);
    }
}

INSTANTIATE_TEST_SUITE_P(IsCanShow, Gate,
                         ::testing::Values(GateCase{"Yes", "Yes", "Tovin : Yes", true},
                                           GateCase{"lower_case_yes", "yes", "Tovin : yes", false},
                                           GateCase{"missing", std::nullopt, "Tovin : No", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Adverts, TheManagerRecordsTheRewardTypeAndNothingElse) {
    Start(kManagerScene);
    game::AdsManager& manager = *game::AdsManager::Instance.Get();
    const int loads = network().loadRequests();
    manager.ShowRewardVideoAdsPartner("Bullet");
    // Takes no reward type and must leave the "Bullet" recorded by the call above untouched.
    manager.ShowVideoAdsPartner();
    h.Step();
    EXPECT_EQ(game::AdsManager::RewardType, "Bullet");
    EXPECT_EQ(network().loadRequests(), loads);
    EXPECT_FALSE(network().showing());
}

TEST_F(Adverts, GameIDsnLinksPublishesTheAndroidSet) {
    Start(kManagerScene);
    EXPECT_EQ(game::GameIdsAndLinks::Prime_Interstitial_ID, "scene-interstitial");
    EXPECT_EQ(game::GameIdsAndLinks::Prime_Banner_ID, "");
}

TEST_F(Adverts, ShowInsAdTwiceWithinTwoSecondsSchedulesALoadTwoSecondsAfterEach) {
    engine::AdNetworkConfig config;
    config.offline = true; // every load is a fresh request, so each one shows in the count
    Network(config);
    // Loads directly instead of through Start, whose 0.6 s would shift the timings measured below.
    ASSERT_TRUE(h.LoadText(kRelayScene));
    h.Step();
    engine::SecondAdAgent& agent = engine::SecondAdAgent::Get();
    EXPECT_TRUE(agent.initialised());
    EXPECT_EQ(agent.formats(),
              (std::vector<std::string>{"rewardedvideo", "interstitial", "offerwall", "banner"}));
    // The relay's first load comes about 4 s after the scene starts: none at 3.9 s, one at 4.1 s.
    h.StepSeconds(3.9f);
    EXPECT_EQ(network().loadRequests(), 0);
    h.StepSeconds(0.2f);
    EXPECT_EQ(network().loadRequests(), 1);

    game::RelayAdsControl& relay = *game::RelayAdsControl::Instance.Get();
    relay.Show_Ins_Ad(); // at t
    h.StepSeconds(1.0f);
    relay.Show_Ins_Ad(); // at t + 1
    // Now at t + 1.95, just before the first call's load is due. The second call has neither
    // hurried nor replaced it.
    h.StepSeconds(0.95f);
    EXPECT_EQ(network().loadRequests(), 1);
    h.StepSeconds(0.1f); // t + 2
    EXPECT_EQ(network().loadRequests(), 2);
    // Now at t + 2.95: the second call's load runs on its own two seconds and isn't merged with
    // the first.
    h.StepSeconds(0.9f);
    EXPECT_EQ(network().loadRequests(), 2);
    h.StepSeconds(0.1f); // t + 3
    EXPECT_EQ(network().loadRequests(), 3);
    // The failed loads schedule no further ones, so the count stays at three.
    h.StepSeconds(3.0f);
    EXPECT_EQ(network().loadRequests(), 3);
}

TEST_F(Adverts, TheRelayTakesTheAppKeyFromTheSettingsWhenTheSceneLeavesItEmpty) {
    ASSERT_TRUE(h.LoadText(kRelayScene));
    h.Step();
    EXPECT_EQ(game::RelayAdsControl::Instance->App_Id,
              engine::Settings::Text("ads.second_sdk_app_key"));
    // Covers the 4 s before the first load and the 0.5 s the network takes to answer, 4.5 s in
    // all.
    h.StepSeconds(4.6f);
    EXPECT_TRUE(engine::SecondAdAgent::Get().interstitialReady());
    game::RelayAdsControl::Instance->Show_Ins_Ad();
    h.Step();
    EXPECT_TRUE(network().showing());
}

struct LineCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything. They reach the
    // controllers through Live() and Manager(), which look the instance up when the handler is
    // raised, after the scene has loaded.
    void (*raise)();
    const char* line;
};
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

game::AdsControl& Live() {
    return *game::AdsControl::Instance.Get();
}
game::AdsManager& Manager() {
    return *game::AdsManager::Instance.Get();
}

class EventLines : public Adverts, public ::testing::WithParamInterface<LineCase> {};

TEST_P(EventLines, EachHandlerWritesItsLine) {
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [
      {"name": "AdsCantroal", "components": [{"type": "Ads_Cantroal"}]},
      {"name": "AdsManager", "components": [{"type": "AdsManager"}]}]})"));
    // Lets the controllers' own load messages pass first, so that the last log line is the one the
    // raised handler wrote.
    h.StepSeconds(0.6f);
    GetParam().raise();
    EXPECT_EQ(h.Logs().back(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, EventLines,
    ::testing::Values(
        LineCase{"rewarded_loaded", [] { Live().HandleRewardedAdLoaded(); },
                 "HandleRewardedAdLoaded event received"},
        LineCase{"rewarded_failed_to_load", [] { Live().HandleRewardedAdFailedToLoad("No fill"); },
                 "HandleRewardedAdFailedToLoad event received with message: No fill"},
        LineCase{"rewarded_opening", [] { Live().HandleRewardedAdOpening(); },
                 "HandleRewardedAdOpening event received"},
        LineCase{"rewarded_failed_to_show", [] { Live().HandleRewardedAdFailedToShow("busy"); },
                 "HandleRewardedAdFailedToShow event received with message: busy"},
        LineCase{"rewarded_reward_whole",
                 [] {
                     // A whole amount is written without a decimal point: 10, not 10.0.
                     Live().HandleUserEarnedReward({"coins", 10});
                 },
                 "HandleRewardedAdRewarded event received for 10 coins"},
        LineCase{"rewarded_reward_fraction",
                 [] {
                     // A fraction keeps its digits.
                     Live().HandleUserEarnedReward({"Bullet", 2.5});
                 },
                 "HandleRewardedAdRewarded event received for 2.5 Bullet"},
        LineCase{"rewarded_reward_large",
                 [] {
                     // Default stream formatting would turn this amount into 1e+07, so the case
                     // holds the handler to plain digits.
                     Live().HandleUserEarnedReward({"gold", 1e7});
                 },
                 "HandleRewardedAdRewarded event received for 10000000 gold"},
        LineCase{"rewarded_closed", [] { Live().HandleRewardedAdClosed(); },
                 "HandleRewardedAdClosed event received"},
        LineCase{"manager_loaded", [] { Manager().HandleOnAdLoaded(); },
                 "HandleAdLoaded event received"},
        LineCase{"manager_failed", [] { Manager().HandleOnAdFailedToLoad("Network error"); },
                 "HandleFailedToReceiveAd event received with message: Network error"},
        LineCase{"manager_opened", [] { Manager().HandleOnAdOpened(); },
                 "HandleAdOpened event received"},
        LineCase{"manager_closed", [] { Manager().HandleOnAdClosed(); },
                 "HandleAdClosed event received"},
        LineCase{"manager_leaving", [] { Manager().HandleOnAdLeavingApplication(); },
                 "HandleAdLeavingApplication event received"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers the gap between loading a scene and its first frame, when the instance exists but its
// handles don't. Each public call must cope with an empty handle, and only the interstitial one
// asks for an advert.
TEST_F(Adverts, CallersAreSafeWithoutAControllerAndBeforeItsFirstFrame) {
    EXPECT_FALSE(game::AdsControl::Instance.Alive());
    ASSERT_TRUE(h.LoadText(kControllerScene));
    // Awake has run, the first frame not yet: no handles.
    controller().Show_Banner_Ads();
    controller().Hide_Banner_Ads();
    controller().Show_RewardedAd();
    controller().Show_Interstitial(); // asks for one, shows nothing
    // A single frame is far shorter than the latency, so the advert just requested can't be ready,
    // and nothing may be on the screen.
    h.Step();
    EXPECT_FALSE(network().showing());
}

} // namespace
