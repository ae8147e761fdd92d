// Screen: the size of the drawing surface in pixels and its safe area (the part not covered by
// notches and rounded corners), set by the window or by tests. They are the current engine's
// (see Context.h): a new engine's screen is 1280 x 720 with no safe area set.
// Depends on: core (Context).
#pragma once

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0; // pixels; y from the bottom edge
};

class Screen {
public:
    static int width();
    static int height();
    // The safe area; the whole screen unless set otherwise.
    static Rect safeArea();
    static void SetSize(int width, int height);
    static void SetSafeArea(const Rect& area);
    static void ClearSafeArea();
};

} // namespace engine
