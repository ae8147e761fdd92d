/*
 * Flies the pilot over levels 1 to 15, once with weapon 0 and once with weapon 2, starting from an
 * emptied preference file. A run passes when the pilot's exit status is 0. The scope figures are
 * only printed for reading.
 */
#include "app/LevelShortcut.h"
#include "app/Pilot.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/platform/Screen.h"
#include "game/GameClasses.h"
#include "progress/PPs.h"
#include "weapon/Crosshairs.h"
#include "support/Harness.h"
#include <gtest/gtest.h>
class Scratch : public ::testing::TestWithParam<int> {};
TEST_P(Scratch, All) {
    engine::SetAssetRoot("/tmp/assets-exp");
    std::remove("/tmp/scratch-prefs.json");
    engine::Prefs::Open("/tmp/scratch-prefs.json");
    game::ResetSharedState();
    game::PPs::sttcSelectedWaeponNumber = GetParam();
    testsupport::Harness h;
    app::PilotOptions o; o.firstLevel = 1; o.lastLevel = 15; o.weapon = GetParam();
    auto& p = static_cast<app::Pilot&>(h.engine().AddSystem(std::make_unique<app::Pilot>(o, [&](int l){ app::LevelShortcut(l).EndFrame(); })));
    ASSERT_TRUE(h.LoadScene("Mainmenu"));
    // Stops after 18000 frames, five minutes at 60 a second. Scope_On adds 1 for each frame that
    // ends with the scope on.
    int on=0; for (int i = 0; i < 60*300 && !p.done(); ++i) { h.Step(); on += game::Crosshairs::Scope_On; }
    printf("frames with scope on %d\n", on);
    printf("scope %d enable-lines %d\n", (int)game::Crosshairs::Scope_On, (int)std::count(h.Logs().begin(), h.Logs().end(), std::string("Enable..")));
    EXPECT_EQ(p.exitStatus(), 0);
}
INSTANTIATE_TEST_SUITE_P(W, Scratch, ::testing::Values(0,2));
