// The small behaviours on the smallest scenes: toasts, messages, safe-area fitting, the level
// buttons' bound argument, and the open-link operation's schemes.
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/OpenLink.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "progress/GameLoader.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The first showing would end at 2 s, and the second begins at 1 s, so its own end is due at 3 s.
// Being visible at 2.9 s shows that the first timer no longer counts, and being hidden at 3.1 s
// shows that the second one ran.
TEST(Toast, ShownAgainItHidesItselfItsFullTimeAfterTheSecondShowing) {
    testsupport::Harness h;
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [
        {"name": "Toast", "components": [{"type": "ToastMsgOff", "giveMeLife_inSeconds": 2}]}]})"));
    engine::GameObject* toast = h.Find("Toast");
    h.StepSeconds(1.0f);
    // Hiding and showing happen with no frame between them, so the restart has to come from the
    // switch itself and not from a frame spent hidden.
    toast->SetActive(false);
    toast->SetActive(true);
    h.StepSeconds(1.9f);
    EXPECT_TRUE(toast->activeSelf());
    h.StepSeconds(0.2f);
    EXPECT_FALSE(toast->activeSelf());
}

// Unlike the toast, this one counts down a single time: it is checked just before and just after
// its 3 s, then shown again.
TEST(Message, HidesItselfOnceAndStaysWhenShownAgain) {
    testsupport::Harness h;
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [
        {"name": "Msg", "components": [{"type": "msg_off", "timerCount1": 3}]}]})"));
    engine::GameObject* message = h.Find("Msg");
    h.StepSeconds(2.9f);
    EXPECT_TRUE(message->activeSelf());
    h.StepSeconds(0.2f);
    EXPECT_FALSE(message->activeSelf());
    EXPECT_TRUE(h.Logged("Message off"));
    message->SetActive(true);
    // Four seconds is longer than the 3 s timer, so a timer started by the second showing would
    // have hidden the message by now.
    h.StepSeconds(4.0f);
    EXPECT_TRUE(message->activeSelf());
}

// The anchors are the edges of the safe area divided by the screen size. For a width of 2000 with
// an area from 100 and 1800 wide, they are 100 / 2000 = 0.05 and (100 + 1800) / 2000 = 0.95.
TEST(SafeArea, APanelTakesTheSafeAreaAsItsAnchors) {
    struct Case {
        int w, h;
        engine::Rect area;
        glm::vec2 min, max;
    };
    // The rows are a cut-out on both sides, a screen that is safe all over, and a screen cut at
    // both sides and along one horizontal edge, where 1040 of 1080 gives the upper anchor.
    const Case cases[] = {
        {2000, 1000, {100, 0, 1800, 1000}, {0.05f, 0.0f}, {0.95f, 1.0f}},
        {1280, 720, {0, 0, 1280, 720}, {0, 0}, {1, 1}},
        {2400, 1080, {132, 0, 2136, 1040}, {0.055f, 0}, {0.945f, 1040.0f / 1080.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        // Size and safe area are set before the scene is loaded, so the panel finds them in place
        // when it first fits itself.
        engine::Screen::SetSize(c.w, c.h);
        engine::Screen::SetSafeArea(c.area);
        testsupport::Harness h;
        ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [{"name": "Canvas",
            "components": [{"type": "Canvas"}], "children": [{"name": "Panel",
            "components": [{"type": "RectTransform"}, {"type": "Panel_Cantroal"}]}]}]})"));
        auto* rect = h.Find("Canvas/Panel")->GetComponent<engine::RectTransform>();
        EXPECT_NEAR(rect->anchorMin.x, c.min.x, 1e-5f);
        EXPECT_NEAR(rect->anchorMin.y, c.min.y, 1e-5f);
        EXPECT_NEAR(rect->anchorMax.x, c.max.x, 1e-5f);
        EXPECT_NEAR(rect->anchorMax.y, c.max.y, 1e-5f);
    }
    // Screen values are static and outlive each harness, so they are put back for the tests that
    // run later in the same process.
    engine::Screen::ClearSafeArea();
    engine::Screen::SetSize(1280, 720);
}

// The argument of an on_click entry is checked while the scene loads: a malformed one makes
// LoadText return false and leaves its reason in the log. A null error marks the row that must
// load.
TEST(LevelButtons, BindTheirLevelAndRejectAMalformedOne) {
    struct Case {
        const char* action;
        const char* error;
    };
    // The refused rows are a missing argument, one that is not a number, one with no closing
    // bracket, and an argument given to a method that takes none.
    const Case cases[] = {{"OnClickLevelSelection(7)", nullptr},
                          {"OnClickLevelSelection", "takes a whole number"},
                          {"OnClickLevelSelection(x)", "one whole number"},
                          {"OnClickLevelSelection(3", "one whole number"},
                          {"OnclickBack(2)", "takes no argument"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        testsupport::Harness h;
        // One object carries both the panel and the button, so the button's action refers back to
        // its own object and the scene needs nothing else.
        const std::string scene = std::string(R"({"scene": "Test", "objects": [{"name": "Levels",
            "components": [{"type": "UILevels"}, {"type": "Button", "on_click": ["@Levels#UILevels.)") +
                                  c.action + R"("]}]}]})";
        const bool loaded = h.LoadText(scene);
        EXPECT_EQ(loaded, c.error == nullptr);
        if (c.error) {
            EXPECT_TRUE(h.Logged(c.error)) << (h.Logs().empty() ? "" : h.Logs().back());
            // A refused scene has no button to fire, so the rest of the loop body is only for the
            // row that loads.
            continue;
        }
        // The bound actions are fired directly, so the scene needs no canvas or tap position. The
        // 7 in the text must arrive as the current level.
        for (const engine::Action& a : h.Find("Levels")->GetComponent<engine::Button>()->onClick)
            a.Fire();
        EXPECT_EQ(game::GameLoader::CurrentLevel, 7);
    }
}

TEST(OpenLink, OnlyWebAndStoreAddressesAreOpened) {
    testsupport::Harness h; // headless: nothing is handed to the system, only logged
    struct Case {
        const char* address;
        bool opened;
    };
    // The scheme decides, whatever its letter case, as the row in capitals shows. Text with no
    // scheme is refused too.
    const Case cases[] = {
        {"https://play.store.example/store/apps/details?id=com.game.shardwick", true},
        {"HTTP://promo.example/x", true},
        {"market://search?q=pub:Korvanne", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://x#Intent;end", false},
        {"no scheme at all", false},
        {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The reset comes before each address, so that what last() holds afterwards can only be
        // from this one.
        engine::OpenLink::Reset();
        EXPECT_EQ(engine::OpenLink::Open(c.address), c.opened);
        const auto& logs = h.Logs();
        // The log keeps growing over all rows because the harness is shared. The search is for the
        // whole line with this row's address, and the addresses differ, so an earlier row cannot
        // satisfy it.
        EXPECT_EQ(std::find(logs.begin(), logs.end(), std::string("open: ") + c.address) !=
                      logs.end(),
                  c.opened);
        EXPECT_EQ(engine::OpenLink::last().empty(), !c.opened);
    }
    EXPECT_TRUE(h.Logged("[platform] not opening \"file:///etc/passwd\""));
}

// The web page bases come from the settings, so the expected addresses are built from the same
// entries and follow them if they change.
TEST(OpenLink, MarketAddressesBecomeTheStoresWebPagesOnTheDesktop) {
    const std::string search = engine::Settings::Text("store_search");
    const std::string details = engine::Settings::Text("store_app_details");
    // The search loses its pub: prefix and only the name after it is added to the base.
    EXPECT_EQ(engine::OpenLink::DesktopAddress("market://search?q=pub:Korvanne"),
              search + "Korvanne");
    EXPECT_EQ(engine::OpenLink::DesktopAddress("market://details?id=com.game.other"),
              details + "com.game.other");
    // An address that is already a web one comes back unchanged, and a market address that is
    // neither a search nor a details page gives no value.
    EXPECT_EQ(engine::OpenLink::DesktopAddress("https://x.example/a"), "https://x.example/a");
    EXPECT_FALSE(engine::OpenLink::DesktopAddress("market://collection/x").has_value());
}

} // namespace
