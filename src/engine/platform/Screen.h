// Screen: the size of the drawing surface in pixels and its safe area (the part not covered by
// notches and rounded corners), set by the window or by tests.
// Depends on: nothing.
#pragma once

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0; // pixels; y from the bottom edge
};

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // The safe area; the whole screen unless set otherwise.
    static Rect safeArea();
    static void SetSize(int width, int height);
    static void SetSafeArea(const Rect& area);
    static void ClearSafeArea();

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
    static inline bool hasSafeArea_ = false;
    static inline Rect safeArea_{};
};

} // namespace engine
