// --safe-area reaches the screen before the first scene, in the units and corner it names.
#include "app/App.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(SafeAreaOption, IsTheScreensSafeAreaForTheRun) {
    testsupport::TempFolder folder{"shardwick-safe-area"};
    engine::Log::StartCapture(engine::LogLevel::Debug);
    const int status = app::Run({"--headless", "--frames", "2", "--prefs", folder / "prefs.json",
                                 "--safe-area", "44,21,1192,678"});
    const bool said =
        engine::Log::CapturedContains("[app] debug: screen 1280 x 720, safe area 44,21 1192 x 678");
    engine::Log::StopCapture();
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(said);
}

} // namespace
