// The banner's strip against every button of the gameplay scene (the play overlay and the result
// panel) and of the main-menu scene (every menu screen), shown or not, on screens of several
// shapes: the strip must leave every one free to tap.
#include "engine/ads/AdOverlay.h"
#include "engine/ads/BannerView.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// A screen: its size in pixels and, where it has one, its safe area (a phone's notch).
struct Shape {
    int width, height;
    std::optional<engine::Rect> safeArea;
};

void EachButton(const engine::GameObject& object,
                const std::function<void(const engine::GameObject&)>& fn) {
    if (object.GetComponent<engine::Button>()) fn(object);
    for (const auto& child : object.children())
        EachButton(*child, fn);
}

// Shows every object, so that each screen has fitted itself to the safe area as it does when it
// first shows.
void ShowAll(engine::GameObject& object) {
    if (!object.activeSelf()) object.SetActive(true);
    for (const auto& child : object.children())
        ShowAll(*child);
}

std::string PathOf(const engine::GameObject& object) {
    return object.parent() ? PathOf(*object.parent()) + "/" + object.name() : object.name();
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Every button of the scene, on every screen of the scene whether it shows now or not. The scene
// is loaded afresh for each shape, since the screens fit themselves to the safe area as they load.
void ExpectTheBannerToCoverNoButtonOf(const char* scene) {
    const Shape shapes[] = {{1280, 720, {}},
                            {1024, 768, {}},
                            {800, 600, {}},
                            {1920, 1080, {}},
                            {2400, 1080, {}},
                            {2960, 1440, {}},
                            {2400, 1080, engine::Rect{132, 0, 2136, 1040}}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::string(scene) + " at " + std::to_string(s.width) + "x" +
                     std::to_string(s.height) + (s.safeArea ? " with a safe area" : ""));
        testsupport::Harness h;
        engine::Screen::SetSize(s.width, s.height);
        if (s.safeArea) engine::Screen::SetSafeArea(*s.safeArea);
        ASSERT_TRUE(h.LoadScene(scene));
        const float dp = static_cast<float>(s.height) / engine::AdOverlay::kReferenceHeight;
        const engine::AdSize banner = engine::AdSize::Banner();
        // At the safe area's lower-left corner.
        const engine::Rect safe = engine::Screen::safeArea();
        const engine::Rect strip{safe.x, safe.y, banner.width * dp, banner.height * dp};
        for (const auto& root : h.world().roots())
            ShowAll(*root);
        int buttons = 0;
        for (const auto& root : h.world().roots()) {
            EachButton(*root, [&](const engine::GameObject& button) {
                ++buttons;
                EXPECT_FALSE(Overlap(strip, engine::RectTransform::ScreenRectOf(button)))
                    << PathOf(button);
            });
        }
        EXPECT_GT(buttons, 0);
    }
}

TEST(BannerPlacement, TheBannerCoversNoGameplayButtonOnAnyScreenShape) {
    ExpectTheBannerToCoverNoButtonOf("GamePlay");
}

// The main-menu scene: every menu screen, the loading screen and the pause panel.
TEST(BannerPlacement, TheBannerCoversNoMenuButtonOnAnyScreenShape) {
    ExpectTheBannerToCoverNoButtonOf("Mainmenu");
}

} // namespace
