// --safe-area reaches the screen before the first scene, in the units and corner it names.
#include "app/App.h"
#include "engine/platform/Screen.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(SafeAreaOption, IsTheScreensSafeAreaForTheRun) {
    testsupport::TempFolder folder{"shardwick-safe-area"};
    engine::Screen::ClearSafeArea();
    ASSERT_EQ(app::Run({"--headless", "--frames", "2", "--prefs", folder / "prefs.json",
                        "--safe-area", "44,21,1192,678"}),
              0);
    const engine::Rect area = engine::Screen::safeArea();
    EXPECT_EQ(area.x, 44);
    EXPECT_EQ(area.y, 21);
    EXPECT_EQ(area.width, 1192);
    EXPECT_EQ(area.height, 678);
    engine::Screen::ClearSafeArea();
}

} // namespace
