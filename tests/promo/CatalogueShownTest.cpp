// The parts of a screen that need the promotion catalogue: hidden, and the screen closed up round
// the middle, until the catalogue has come; shown, in the scene's own layout, once it has.
#include "promo/CatalogueShown.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/GameClasses.h"
#include "promo/JsonLoading.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace {

// Loads a small canvas whose dialog hides two of its parts while the shared catalogue flag is
// false, then sets the flag and checks that the scene's own layout returns. Each round of checks
// follows a Step, because the component under test acts on the flag during a frame.
constexpr const char* kDialog = R"({"scene": "Test", "objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Dialog", "components": [{"type": "CatalogueShown", "parts": ["@./Safe/Grid", "@./Safe/Line"],
                                       "frame": "@./Safe/Frame", "closeUp": 100}], "children": [
      {"name": "Safe", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Frame", "components": [{"type": "RectTransform", "size_delta": [900, 600]}]},
        {"name": "Title", "components": [{"type": "RectTransform", "anchored_position": [0, 240]}]},
        {"name": "Line", "components": [{"type": "RectTransform", "anchored_position": [0, 170]}]},
        {"name": "Grid", "components": [{"type": "RectTransform", "size_delta": [800, 300]}]},
        {"name": "Buttons", "components": [{"type": "RectTransform", "anchored_position": [0, -210]}]}
      ]}]}]}]})";

class CatalogueParts : public ::testing::Test {
protected:
    // The flag is a static member and outlives the harness, so it is reset on both sides of a
    // test.
    void SetUp() override { game::ResetSharedState(); }
    void TearDown() override { game::ResetSharedState(); }
    // Goes from Canvas to Dialog to Safe by child index and looks the name up there; the result is
    // dereferenced unchecked, so the name must stand in kDialog.
    engine::GameObject& Part(const char* name) {
        return *h.world().FindRoot("Canvas")->GetChild(0)->GetChild(0)->FindChild(name);
    }
    engine::RectTransform& Rect(const char* name) {
        return *Part(name).GetComponent<engine::RectTransform>();
    }
    testsupport::Harness h;
};

TEST_F(CatalogueParts, HiddenAndClosedUpWithoutTheCatalogueAndBackWhenItComes) {
    game::JsonLoading::isJsonLoaded = false;
    ASSERT_TRUE(h.LoadText(kDialog));
    h.Step();
    EXPECT_FALSE(Part("Grid").activeSelf());
    EXPECT_FALSE(Part("Line").activeSelf());
    // closeUp takes 100 from the top and 100 from the bottom: 600 - 200 = 400.
    EXPECT_FLOAT_EQ(Rect("Frame").sizeDelta.y, 400.0f);
    // The title keeps its proportion of the frame's height: 240 * 400 / 600 = 160.
    EXPECT_FLOAT_EQ(Rect("Title").anchoredPosition.y, 160.0f) << "kept on the stretched frame";
    // The bottom edge rises by 100, from -300 to -200, and the buttons stay 90 above it.
    EXPECT_FLOAT_EQ(Rect("Buttons").anchoredPosition.y, -110.0f) << "kept from its bottom edge";

    game::JsonLoading::isJsonLoaded = true; // the catalogue comes while the screen is up
    h.Step();
    EXPECT_TRUE(Part("Grid").activeSelf());
    EXPECT_TRUE(Part("Line").activeSelf());
    EXPECT_FLOAT_EQ(Rect("Frame").sizeDelta.y, 600.0f);
    EXPECT_FLOAT_EQ(Rect("Title").anchoredPosition.y, 240.0f);
    EXPECT_FLOAT_EQ(Rect("Buttons").anchoredPosition.y, -210.0f);
    EXPECT_FLOAT_EQ(Rect("Line").anchoredPosition.y, 170.0f);
}

} // namespace
