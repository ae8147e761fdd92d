// FramePasses: the world's frame passes for code that drives a frame by hand, one pass at a
// time (benchmarks timing a single pass). Private to core: behaviours never see it.
// Depends on: World.
#pragma once

#include "engine/core/World.h"

namespace engine {

struct FramePasses {
    static void RunStarts(World& world) { world.RunStarts(); }
    static void RunUpdates(World& world) { world.RunUpdates(); }
    static void RunLateUpdates(World& world) { world.RunLateUpdates(); }
    static void RunOnGUI(World& world) { world.RunOnGUI(); }
    static void FlushRemovals(World& world) { world.FlushRemovals(); }
};

} // namespace engine
