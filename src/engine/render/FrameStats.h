// FrameStats: what drawing the last frame took (RenderSystem::stats()).
// Depends on: nothing.
#pragma once

namespace engine {

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int objects = 0; // shapes and sprites drawn
    int culled = 0;  // left out because they were outside the view
};

} // namespace engine
