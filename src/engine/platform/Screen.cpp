/*
 * Keeps one surface size and safe area for the whole program, in static state.
 */
#include "engine/platform/Screen.h"

namespace engine {

Rect Screen::safeArea() {
    if (hasSafeArea_) return safeArea_;
    return Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

void Screen::SetSize(int width, int height) {
    // Zero or negative sizes become 1, so neither side is ever below one pixel.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

void Screen::SetSafeArea(const Rect& area) {
    safeArea_ = area;
    hasSafeArea_ = true;
}

void Screen::ClearSafeArea() {
    hasSafeArea_ = false;
}

} // namespace engine
