// The weapon screen on the real main menu: its lines and buttons for each weapon against the
// stored progress and reward counts, and the reward button.
#include "MenuFixture.h"

#include "ads/AdsControl.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/PPs.h"

namespace {

using game::PPs;
using menutest::MenuTest;

// A copy of what the player sees for the weapon on display: the two lines, whether Select and
// Reward can be pressed, and whether the star shows. Because it holds copies, later frames do not
// alter it.
struct Shown {
    std::string first, second;
    bool select, reward, star;
};

class WeaponScreen : public MenuTest {
protected:
    // The ASSERT here leaves only this helper, as GoogleTest's fatal checks do, so a failed tap on
    // Play is reported but the calling test still runs on.
    void Open(const std::map<std::string, int>& stored) {
        LaunchPastLoading(stored);
        ASSERT_TRUE(h->Tap("btnPlay"));
        h->Step();
    }
    // Reading the screen steps one frame, so each call also moves the game on by that much.
    Shown Now() {
        h->Step(); // the lines are copied each frame
        return {h->Label("txtSelectionMsg"), h->Label("txtSelectionMsg_"),
                ButtonNamed("btnSelect")->interactable, ButtonNamed("btnReward")->interactable,
                FindAnywhere("imgRewardStar")->activeSelf()};
    }
};

// By levels, weapon 1 opens above a highest level of 2, weapon 2 above 5 and weapon 3 above 10. By
// rewards, weapon 1 opens at 2 and weapon 2 at 3, while weapon 3 has no such way.
TEST_F(WeaponScreen, LinesAndButtonsFollowTheHighestLevelAndTheRewardCounts) {
    struct Case {
        const char* what;
        std::map<std::string, int> stored;
        Shown weapons[4];
    };
    // The pistol has no lines, is always selectable in these rows and never shows the star, so one
    // value serves the whole table.
    const Shown pistol{"", "", true, false, false};
    // The rifle stays locked at a highest level of 2 although its line names the 2nd level: the
    // threshold is passed only when the stored value reaches 3.
    const Shown locked1{"Finish 2nd Level", "....2x Zoom....", false, true, false};
    // The same values are expected whether levels or rewards opened the rifle, so the screen does
    // not tell the two ways apart.
    const Shown open1{"", "....2x Zoom....", true, false, true};
    // In every row the star on the rifles goes with weapon 1 being open. Two rewards for weapon 1
    // light it on all three rifles, but three rewards for weapon 2 open that rifle with no star
    // anywhere.
    const Case cases[] = {
        {"M = 1",
         {{PPs::PPMAX_LEVEL, 1}},
         {pistol,
          locked1,
          {"Finish 5th Level", "....4x Zoom....", false, true, false},
          {"Finish 10th Level", "....8x Zoom....", false, false, false}}},
        {"M = 3",
         {{PPs::PPMAX_LEVEL, 3}},
         {pistol,
          open1,
          {"Finish 5th Level", "....4x Zoom....", false, true, true},
          {"Finish 10th Level", "....8x Zoom....", false, false, true}}},
        // Both sides of every threshold: 2 | 3, 5 | 6, 10 | 11.
        {"M = 2",
         {{PPs::PPMAX_LEVEL, 2}},
         {pistol,
          locked1,
          {"Finish 5th Level", "....4x Zoom....", false, true, false},
          {"Finish 10th Level", "....8x Zoom....", false, false, false}}},
        {"M = 5",
         {{PPs::PPMAX_LEVEL, 5}},
         {pistol,
          open1,
          {"Finish 5th Level", "....4x Zoom....", false, true, true},
          {"Finish 10th Level", "....8x Zoom....", false, false, true}}},
        {"M = 6",
         {{PPs::PPMAX_LEVEL, 6}},
         {pistol,
          open1,
          {"", "....4x Zoom....", true, false, true},
          {"Finish 10th Level", "....8x Zoom....", false, false, true}}},
        {"M = 10",
         {{PPs::PPMAX_LEVEL, 10}},
         {pistol,
          open1,
          {"", "....4x Zoom....", true, false, true},
          {"Finish 10th Level", "....8x Zoom....", false, false, true}}},
        {"M = 11",
         {{PPs::PPMAX_LEVEL, 11}},
         {pistol,
          open1,
          {"", "....4x Zoom....", true, false, true},
          {"", "....8x Zoom....", true, false, true}}},
        {"two rewards for weapon 1",
         {{PPs::PPMAX_LEVEL, 1}, {PPs::PPUNLOCK_WP_RIFLE1, 2}},
         {pistol,
          open1,
          {"Finish 5th Level", "....4x Zoom....", false, true, true},
          {"Finish 10th Level", "....8x Zoom....", false, false, true}}},
        {"three rewards for weapon 2",
         {{PPs::PPMAX_LEVEL, 1}, {PPs::PPUNLOCK_WP_RIFLE2, 3}},
         {pistol,
          locked1,
          {"", "....4x Zoom....", true, false, false},
          {"Finish 10th Level", "....8x Zoom....", false, false, false}}},
        {"one reward short",
         {{PPs::PPMAX_LEVEL, 1}, {PPs::PPUNLOCK_WP_RIFLE1, 1}, {PPs::PPUNLOCK_WP_RIFLE2, 2}},
         {pistol,
          locked1,
          {"Finish 5th Level", "....4x Zoom....", false, true, false},
          {"Finish 10th Level", "....8x Zoom....", false, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing may carry over between rows. The row with three rewards for weapon 2 expects
        // weapon 1 locked again, although the row before it had stored two rewards for weapon 1.
        OpenPrefs();
        Open(c.stored);
        EXPECT_FALSE(ButtonNamed("btnPrev")->interactable);
        // The carousel opens on weapon 0, so the first pass reads the screen without a tap and the
        // other three each press Next once.
        for (int w = 0; w < 4; ++w) {
            SCOPED_TRACE(w);
            if (w > 0) {
                ASSERT_TRUE(h->Tap("btnNext"));
            }
            const Shown s = Now();
            EXPECT_EQ(s.first, c.weapons[w].first);
            EXPECT_EQ(s.second, c.weapons[w].second);
            EXPECT_EQ(s.select, c.weapons[w].select);
            EXPECT_EQ(s.reward, c.weapons[w].reward);
            EXPECT_EQ(s.star, c.weapons[w].star);
            EXPECT_TRUE(FindAnywhere("Weapon" + std::to_string(w))->activeSelf());
        }
        // Weapon 3 is the last one, so there is nothing further to step to.
        EXPECT_FALSE(ButtonNamed("btnNext")->interactable);
        // Back to the pistol: both lines are the pistol's own (empty), not the last rifle's.
        for (int w = 3; w > 0; --w) {
            ASSERT_TRUE(h->Tap("btnPrev"));
        }
        const Shown back = Now();
        EXPECT_EQ(back.first, "");
        EXPECT_EQ(back.second, "");
        EXPECT_FALSE(ButtonNamed("btnPrev")->interactable);
    }
}

// A highest level of 6 is the lowest that opens weapon 2, so after two steps Select can be
// pressed. The choice is left in a static, where it outlives the screen.
TEST_F(WeaponScreen, SelectAndGoHandsTheWeaponOnAndShowsLevelSelection) {
    Open({{PPs::PPMAX_LEVEL, 6}});
    ASSERT_TRUE(h->Tap("btnNext"));
    ASSERT_TRUE(h->Tap("btnNext"));
    ASSERT_TRUE(h->Tap("btnSelect"));
    EXPECT_EQ(PPs::sttcSelectedWeaponNumber, 2);
    EXPECT_TRUE(h->Logged("Selected Weapon ==> 2"));
    EXPECT_TRUE(Showing("CanvLevels"));
    EXPECT_FALSE(Showing("WeaponSelectionMenu"));
}

// The screen takes the pending rewards in its own frame and adds them to the stored count of the
// weapon on display. The controller's part is played by hand here.
TEST_F(WeaponScreen, EarnedRewardsCountForTheWeaponOnDisplayAndUnlockItAtTwo) {
    Open({{PPs::PPMAX_LEVEL, 1}});
    ASSERT_TRUE(h->Tap("btnNext"));
    for (int earned = 1; earned <= 2; ++earned) {
        ASSERT_TRUE(h->Tap("btnReward"));     // no controller in this run: nothing to watch
        game::AdsControl::pendingRewards = 1; // as the controller counts a watched video
        h->Step();
        // The pending count must be back at 0 after one frame, or the same video would be counted
        // again in the next.
        EXPECT_EQ(game::AdsControl::pendingRewards, 0);
        EXPECT_EQ(engine::Prefs::GetInt(PPs::PPUNLOCK_WP_RIFLE1), earned);
    }
    // Two rewards are weapon 1's threshold, so it is selectable at a highest level of 1. Weapon
    // 2's count stays at 0 because it was never on display.
    EXPECT_TRUE(Now().select);
    EXPECT_EQ(engine::Prefs::GetInt(PPs::PPUNLOCK_WP_RIFLE2), 0);
}

// A player from a fresh start with the adverts online: the loading screen's interstitial closed,
// Play, the 2x rifle, and two rewarded videos watched to the end and closed, all by taps.
TEST_F(WeaponScreen, TwoRewardedVideosWatchedThroughTapsUnlockTheTwoTimesRifle) {
    Launch({}, /*advertsOnline=*/true);
    engine::AdNetwork& network = engine::AdNetwork::Get();
    h->StepSeconds(5.2f);
    ASSERT_TRUE(network.showing()) << "the loading screen's interstitial";
    ASSERT_TRUE(h->Tap(engine::AdOverlay::kCloseButtonName));
    // An advert on screen takes the taps meant for the menu, so it has to be gone before Play is
    // pressed.
    ASSERT_FALSE(network.showing());
    ASSERT_TRUE(h->Tap("btnPlay"));
    ASSERT_TRUE(h->Tap("btnNext"));
    const Shown locked = Now();
    EXPECT_EQ(locked.first, "Finish 2nd Level");
    EXPECT_FALSE(locked.select);
    ASSERT_TRUE(locked.reward);

    // The length comes from the network's configuration, so the half and full waits below follow
    // it if it changes.
    const float video = network.config().rewardedSeconds;
    for (int watched = 1; watched <= 2; ++watched) {
        SCOPED_TRACE(watched);
        ASSERT_TRUE(h->Tap("btnReward"));
        ASSERT_TRUE(network.showing());
        EXPECT_EQ(network.showing()->format, engine::AdFormat::Rewarded);
        // While it counts down there is nothing to close and the screen below takes no tap.
        h->StepSeconds(video / 2);
        EXPECT_TRUE(h->Label("AdCountdown").starts_with("Reward in "));
        EXPECT_FALSE(h->Tap(engine::AdOverlay::kCloseButtonName));
        // Tap reports true even though the video covers the button, so its result does not show
        // that the button acted. Weapon 1 still being on display does.
        EXPECT_TRUE(h->Tap("btnPrev"));
        EXPECT_TRUE(FindAnywhere("Weapon1")->activeSelf()) << "a tap went through the video";
        // The two halves and the extra 0.1 s go just past the end of the video, where the
        // countdown gives way and the close button appears.
        h->StepSeconds(video / 2 + 0.1f);
        EXPECT_EQ(h->Label("AdCountdown"), "Reward earned");
        ASSERT_TRUE(h->Tap(engine::AdOverlay::kCloseButtonName));
        EXPECT_FALSE(network.showing());
        // The stored count equals the number of videos closed so far: each one counts exactly
        // once.
        EXPECT_EQ(engine::Prefs::GetInt(PPs::PPUNLOCK_WP_RIFLE1), watched);
        h->StepSeconds(network.config().latencySeconds + 0.1f); // the next video loads
    }
    EXPECT_EQ(game::AdsControl::pendingRewards, 0);
    const Shown open = Now();
    EXPECT_EQ(open.first, "");
    EXPECT_EQ(open.second, "....2x Zoom....");
    EXPECT_TRUE(open.select);
    EXPECT_FALSE(open.reward);
    EXPECT_TRUE(open.star);
    ASSERT_TRUE(h->Tap("btnReward"));
    EXPECT_FALSE(network.showing()) << "the reward button of an unlocked weapon shows no video";
    // Weapon 2 still has no reward, so neither the videos nor the last press was booked to another
    // weapon.
    EXPECT_EQ(engine::Prefs::GetInt(PPs::PPUNLOCK_WP_RIFLE2), 0);
    // The count is stored: the next start finds the rifle open.
    OpenPrefs();
    EXPECT_EQ(engine::Prefs::GetInt(PPs::PPUNLOCK_WP_RIFLE1), 2);
    // No values are passed in, so an open rifle on this start can only come from the count saved
    // earlier.
    Open({});
    ASSERT_TRUE(h->Tap("btnNext"));
    EXPECT_TRUE(Now().select);
}

// The reward button tells how many videos are still to watch, and only where videos unlock the
// weapon: the 8x rifle, which no video unlocks, offers none.
TEST_F(WeaponScreen, TheRewardButtonCountsTheVideosStillNeededWhereVideosUnlock) {
    // With one reward stored, weapon 1 needs 2 - 1 = 1 more video and weapon 2 needs 3 - 0 = 3,
    // which covers both the singular and the plural wording.
    Open({{PPs::PPMAX_LEVEL, 1}, {PPs::PPUNLOCK_WP_RIFLE1, 1}});
    // A label that is missing or hidden reads as no text. The check covers its parents too, since
    // hiding the button around it also hides the label.
    auto videos = [&]() -> std::string {
        engine::GameObject* label = FindAnywhere("txtVideos");
        if (!label || !label->activeInHierarchy()) return "";
        return label->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(videos(), "");
    const char* expected[] = {"WATCH 1 VIDEO", "WATCH 3 VIDEOS", ""};
    for (const char* text : expected) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(h->Tap("btnNext"));
        h->Step();
        EXPECT_EQ(videos(), text);
        // The button can be pressed exactly where a text is expected, so label and button must
        // always agree.
        EXPECT_EQ(ButtonNamed("btnReward")->interactable, *text != '\0');
    }
    // Weapon 3 is on display here. Pressing its reward button must not bring up the toast, and the
    // toast is looked at only if the tap found the button.
    EXPECT_FALSE(h->Tap("btnReward") && FindAnywhere("toastReward")->activeInHierarchy());
    // Back to the pistol: nothing to watch there.
    for (int w = 3; w > 0; --w) {
        ASSERT_TRUE(h->Tap("btnPrev"));
    }
    EXPECT_EQ(videos(), "");
}

} // namespace
