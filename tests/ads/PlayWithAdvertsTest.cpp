// Whole levels of the real game played by the pilot with the advert network offline and online:
// online, the banner shows until the level starts and the result screen's interstitial covers the
// result panel until it is closed the way a player closes it, by a tap on "btnAdClose". The
// outcomes and the bullets used must match, and the time each level took within a few frames (the
// pilot reaches the start message a frame or two later or sooner when it has had an advert to
// close).
#include "app/LevelShortcut.h"
#include "app/Pilot.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdOverlay.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "game/GameClasses.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A player's thumb on the placeholder's close button: down on it, up a frame later.
class ClosesAdverts : public engine::System {
public:
    void BeginFrame() override {
        if (lifting_) {
            engine::Input::FeedPointerUp(kFinger, at_);
            lifting_ = false;
            return;
        }
        engine::World* world = engine::World::Current();
        engine::GameObject* close =
            world ? world->Find(engine::AdOverlay::kCloseButtonName) : nullptr;
        engine::Button* button = close ? close->GetComponent<engine::Button>() : nullptr;
        if (!button || !button->pressable()) return;
        const engine::Rect r = button->ScreenRect();
        at_ = {r.x + r.width / 2, r.y + r.height / 2};
        engine::Input::FeedPointerDown(kFinger, at_);
        lifting_ = true;
        ++closed;
    }
    int closed = 0;

private:
    static constexpr int kFinger = 7;
    glm::vec2 at_{0.0f};
    bool lifting_ = false;
};

struct Played {
    std::vector<app::LevelResult> results;
    int advertsClosed = 0;
    bool shownAny = false;
};

Played PlayLevels(bool online, int last) {
    static int counter = 0;
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("shardwick-adplay-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    engine::Prefs::Open((dir / "prefs.json").string());
    engine::Screen::SetSize(1280, 720);
    Played played;
    {
        testsupport::Harness h;
        engine::AdNetworkConfig config = engine::AdNetwork::FromSettings();
        config.offline = !online;
        engine::AdNetwork::Get().Configure(config);
        auto& closer =
            static_cast<ClosesAdverts&>(h.engine().AddSystem(std::make_unique<ClosesAdverts>()));
        EXPECT_TRUE(h.LoadScene("Mainmenu"));
        // One pilot a level, each starting its level the way level selection does, so that both
        // runs reach every level along the same road; online, the previous result's interstitial
        // is still to be closed when the next pilot starts.
        for (int level = 1; level <= last; ++level) {
            app::PilotOptions options;
            options.firstLevel = options.lastLevel = level;
            auto& pilot =
                static_cast<app::Pilot&>(h.engine().AddSystem(std::make_unique<app::Pilot>(
                    options, [](int n) { app::LevelShortcut(n).EndFrame(); }, nullptr)));
            for (int frame = 0; frame < 60 * 60 && !pilot.done(); ++frame) {
                h.Step();
                played.shownAny = played.shownAny || engine::AdNetwork::Get().showing().has_value();
            }
            EXPECT_TRUE(pilot.done()) << "level " << level;
            for (const app::LevelResult& r : pilot.results())
                played.results.push_back(r);
            h.StepSeconds(2.5f); // the result screen, and the advert it may ask for once seen
        }
        played.advertsClosed = closer.closed;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return played;
}

TEST(PlayWithAdverts, TheSameLevelsPlayTheSameOfflineAndOnline) {
    const Played offline = PlayLevels(false, 3);
    const Played online = PlayLevels(true, 3);

    EXPECT_FALSE(offline.shownAny);
    EXPECT_EQ(offline.advertsClosed, 0);
    EXPECT_TRUE(online.shownAny);
    // The loading screen's; the results ask for one at most one time in three.
    EXPECT_GE(online.advertsClosed, 1);

    ASSERT_EQ(offline.results.size(), 3u);
    ASSERT_EQ(online.results.size(), offline.results.size());
    for (size_t i = 0; i < offline.results.size(); ++i) {
        SCOPED_TRACE(offline.results[i].level);
        EXPECT_EQ(online.results[i].level, offline.results[i].level);
        EXPECT_TRUE(offline.results[i].finished) << offline.results[i].reason;
        EXPECT_EQ(online.results[i].finished, offline.results[i].finished);
        EXPECT_EQ(online.results[i].reason, offline.results[i].reason);
        EXPECT_EQ(online.results[i].bullets, offline.results[i].bullets);
        EXPECT_NEAR(online.results[i].seconds, offline.results[i].seconds, 3.0f / 60.0f);
    }
}

} // namespace
