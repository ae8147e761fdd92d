// What the player feels of a hit: a marker for a moment after each bottle, and a red flash that
// fades with cracks that stay once a gunman's round reaches him, cleared by the next level.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/GameClasses.h"
#include "outcome/GameOver.h"
#include "support/Harness.h"
#include "targets/ScoreCollection.h"

#include <gtest/gtest.h>

namespace {

// All three effects start inactive, so one that shows has been switched on by the behaviour. The
// @./ references point to the children of the object itself, and the flash starts half transparent
// with an alpha of 0.5.
constexpr const char* kScene = R"({"scene": "Test", "objects": [
  {"name": "Feedback", "components": [{"type": "Canvas"}, {"type": "AudioSource"},
     {"type": "HitFeedback", "marker": "@./HitMarker", "flash": "@./HitFlash", "cracks": "@./Cracks",
      "click": "sounds/hit_click.wav"}],
   "children": [{"name": "Cracks", "active": false}, {"name": "HitMarker", "active": false},
                {"name": "HitFlash", "active": false, "components": [{"type": "Image", "color": [1, 0, 0, 0.5]}]}]}]})";

// Score and game-over values are static, so they are reset before the scene loads and again after
// each test. The first frame runs in the set-up, before a test changes anything.
class Feedback : public ::testing::Test {
protected:
    void SetUp() override {
        game::ResetSharedState();
        ASSERT_TRUE(h.LoadText(kScene));
        h.Step();
    }
    void TearDown() override { game::ResetSharedState(); }
    bool Shown(const char* name) { return h.Find("Feedback")->FindChild(name)->activeSelf(); }

    testsupport::Harness h;
};

TEST_F(Feedback, ABrokenBottleShowsTheMarkerForAMoment) {
    EXPECT_FALSE(Shown("HitMarker"));
    // The behaviour notices a broken bottle by the score going up. No bullet or bottle is needed.
    game::ScoreCollection::score = 1;
    h.Step();
    EXPECT_TRUE(Shown("HitMarker"));
    h.StepSeconds(0.35f);
    EXPECT_FALSE(Shown("HitMarker"));
    EXPECT_FALSE(Shown("Cracks"));
}

TEST_F(Feedback, BeingShotFlashesRedAndCracksTheViewUntilTheNextLevel) {
    // The flag alone is not enough: the reason must say that the player was shot.
    game::GameOver::isGameOver = true;
    game::GameOver::strReason4GameOver = "Player Shot";
    h.Step();
    EXPECT_TRUE(Shown("Cracks"));
    ASSERT_TRUE(Shown("HitFlash"));
    const auto* flash = h.Find("Feedback")->FindChild("HitFlash")->GetComponent<engine::Image>();
    const float first = flash->color.a;
    // The alpha must have dropped after 0.3 s, and after 0.9 s in all the flash is gone while the
    // cracks remain.
    h.StepSeconds(0.3f);
    EXPECT_LT(flash->color.a, first);
    h.StepSeconds(0.6f);
    EXPECT_FALSE(Shown("HitFlash"));
    EXPECT_TRUE(Shown("Cracks"));
    game::GameOver::isGameOver = false; // the next level
    h.Step();
    EXPECT_FALSE(Shown("Cracks"));
}

TEST_F(Feedback, OtherLossesCrackNothing) {
    game::GameOver::isGameOver = true;
    game::GameOver::strReason4GameOver = "Time UP";
    // A shot shows both effects on its first frame, so 0.2 s is long enough to notice them here.
    h.StepSeconds(0.2f);
    EXPECT_FALSE(Shown("Cracks"));
    EXPECT_FALSE(Shown("HitFlash"));
}

} // namespace
