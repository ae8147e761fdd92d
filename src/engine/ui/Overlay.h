// Overlay: the immediate-mode layer drawn over everything else, from behaviours' OnGUI. Each
// frame's commands are collected in the order given (cleared at the start of every frame) for
// the renderer to draw after the canvases, and for tests to read.
// Depends on: Texture, Screen, Engine (System).
#pragma once

#include "engine/assets/Texture.h"
#include "engine/core/System.h"
#include "engine/platform/Screen.h"

#include <vector>

namespace engine {

struct GuiCommand {
    Rect rect;       // as given: left, top, width, height in pixels from the top-left corner
    Rect screenRect; // the same rectangle with y from the bottom edge, as everything else
    Texture texture;
};

class GUI {
public:
    // Stretches the picture over the rectangle (left, top, width, height; pixels from the top
    // left corner of the screen). An empty texture draws nothing.
    static void DrawTexture(const Rect& topLeftPixels, const Texture& texture);
    // This frame's commands (the current engine's).
    static const std::vector<GuiCommand>& Commands();
    static void Clear();
};

// Clears the overlay's commands at the start of every frame, before the OnGUI pass.
class OverlaySystem : public System {
public:
    void BeginFrame() override { GUI::Clear(); }
};

} // namespace engine
