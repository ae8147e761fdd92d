// Every button clicks: a tap plays the click from an object of its own, which outlives a scene
// change and goes when the click has ended; the button's own action still runs.
#include "game/ButtonClicks.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/GameClasses.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kScene = R"({"scene": "Test", "objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5], "size_delta": [200, 100]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Image"}, {"type": "Button"}]}]},
  {"name": "ButtonClicks", "components": [{"type": "ButtonClicks", "click": "sounds/button_click.wav"}]}]})";

TEST(ButtonClicks, ATapClicksFromAnObjectThatGoesWhenTheClickEnds) {
    game::ResetSharedState();
    testsupport::Harness h;
    ASSERT_TRUE(h.LoadText(kScene));
    h.Step();
    const auto* clicks = h.Find("ButtonClicks")->GetComponent<game::ButtonClicks>();
    EXPECT_EQ(clicks->buttons(), 2) << "inactive buttons click too once they show";
    ASSERT_TRUE(h.Tap("Play"));
    engine::GameObject* click = h.world().Find("ButtonClick");
    ASSERT_NE(click, nullptr);
    const engine::Ref<engine::GameObject> ref(click);
    EXPECT_TRUE(click->GetComponent<engine::AudioSource>()->isPlaying());
    h.StepSeconds(clicks->click.length() + 0.3f);
    EXPECT_FALSE(ref.Alive());
    game::ResetSharedState();
}

// A button that outlives its scene keeps one click however many scenes with clicks come after:
// each scene's clicks go with the scene, and the next scene's give it its click again.
TEST(ButtonClicks, AButtonThatOutlivesItsSceneClicksOnceInEveryLaterScene) {
    game::ResetSharedState();
    testsupport::Harness h;
    ASSERT_TRUE(h.LoadText(kScene));
    h.Step();
    engine::GameObject* canvas = h.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    h.world().DontDestroyOnLoad(*canvas);
    const auto* play = h.Find("Play")->GetComponent<engine::Button>();
    const size_t own = play->listenerCount();
    for (int scene = 0; scene < 3; ++scene) {
        ASSERT_TRUE(h.LoadText(R"({"scene": "Next", "objects": [{"name": "ButtonClicks",
          "components": [{"type": "ButtonClicks", "click": "sounds/button_click.wav"}]}]})",
                               "Next"));
        h.Step();
        ASSERT_EQ(h.Find("Play"), &play->gameObject()) << "the canvas survives";
        EXPECT_EQ(play->listenerCount(), own) << "after scene " << scene + 2;
    }
    ASSERT_TRUE(h.Tap("Play"));
    int clicks = 0;
    for (const auto& root : h.world().roots())
        clicks += root->name() == "ButtonClick" ? 1 : 0;
    EXPECT_EQ(clicks, 1);
    game::ResetSharedState();
}

} // namespace
