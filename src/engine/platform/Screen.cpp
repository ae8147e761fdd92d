/*
 * Keeps the screen's size and safe area in the current Context, so each engine has its own.
 */
#include "engine/platform/Screen.h"

#include "engine/core/Context.h"

namespace engine {
namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    bool hasSafeArea = false;
    Rect safeArea{};
};

ScreenState& State() {
    return Context::Current().Get<ScreenState>();
}
} // namespace

int Screen::width() {
    return State().width;
}

int Screen::height() {
    return State().height;
}

Rect Screen::safeArea() {
    const ScreenState& s = State();
    // Unset, the area follows every resize; once set, SetSize leaves it as it is.
    if (s.hasSafeArea) return s.safeArea;
    return Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    // Zero or negative sizes become 1, so dividing by a dimension stays defined.
    s.width = width > 0 ? width : 1;
    s.height = height > 0 ? height : 1;
}

void Screen::SetSafeArea(const Rect& area) {
    ScreenState& s = State();
    s.safeArea = area;
    s.hasSafeArea = true;
}

void Screen::ClearSafeArea() {
    State().hasSafeArea = false;
}

} // namespace engine
