// The engine names only its own layers; the game names the rest once, and rays pass by the ones
// it says they pass.
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace {

using engine::DeclareLayer;
using engine::LayerFromName;

TEST(Layers, TheGameNamesItsOwnAndRaysPassTheOnesItSays) {
    EXPECT_EQ(LayerFromName("Ignore Raycast"), engine::kIgnoreRaycastLayer);
    EXPECT_EQ(LayerFromName("UI"), engine::kUILayer);
    testsupport::Harness h; // registers the game's classes and layers
    EXPECT_EQ(LayerFromName("Player Bullets"), 12);
    EXPECT_EQ(engine::LayerName(10), "Props");
    const int mask = engine::Physics::DefaultRaycastLayers();
    EXPECT_EQ(mask & (1 << 12), 0);
    EXPECT_EQ(mask & (1 << engine::kIgnoreRaycastLayer), 0);
    EXPECT_NE(mask & (1 << 10), 0);
}

TEST(Layers, ANameOrNumberTakenOtherwiseIsRefused) {
    struct Case {
        int layer;
        const char* name;
        bool raysPass, accepted;
    } const cases[] = {
        {20, "Scenery", false, true}, {20, "Scenery", false, true}, // the same again
        {20, "Water", false, false},  {21, "Scenery", false, false}, {20, "Scenery", true, false},
        {32, "Beyond", false, false}, {-1, "Below", false, false},   {22, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.layer) + " " + c.name);
        EXPECT_EQ(DeclareLayer(c.layer, c.name, c.raysPass), c.accepted);
    }
    EXPECT_EQ(engine::LayerName(20), "Scenery");
    EXPECT_EQ(LayerFromName("Water"), 4);
    EXPECT_FALSE(LayerFromName("Beyond"));
}

} // namespace
