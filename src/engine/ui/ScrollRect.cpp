/*
 * Works out how far a scrolling content overhangs its viewport and moves it within that limit.
 * room() measures the overhang on each side, and both bar() and Scroll() build on it, so the thumb
 * and the permitted motion agree. The static ClipOf and Around climb from an object through its
 * parents to find the enabled scroll rects that affect it. Positions are recomputed on each call,
 * with y growing upwards.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width),
                y1 = std::min(a.y + a.height, b.y + b.height);
    // Spans 0..10 and 20..30 give x0 20 and x1 10; the floor turns the width of -10 into 0.
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

RectTransform* ScrollRect::content() const {
    for (const auto& child : gameObject().children())
        if (auto* rt = child->GetComponent<RectTransform>()) return rt;
    return nullptr;
}

Rect ScrollRect::viewport() const {
    return RectTransform::ScreenRectOf(gameObject());
}

ScrollRect::Room ScrollRect::room() const {
    const RectTransform* rt = content();
    if (!rt) return {};
    const GameObject& box = rt->gameObject();
    // What the content shows is its children; an empty content is its own rectangle.
    Rect bounds = RectTransform::ScreenRectOf(box);
    bool first = true;
    for (const auto& child : box.children()) {
        // Inactive children take no room, so hiding rows shortens the scrolling distance.
        if (!child->activeSelf()) continue;
        const Rect r = RectTransform::ScreenRectOf(*child);
        // The first active child replaces the content's own rectangle instead of joining it;
        // otherwise a large content box would add empty space to scroll through.
        if (first) {
            bounds = r;
            first = false;
            continue;
        }
        const float x1 = std::max(bounds.x + bounds.width, r.x + r.width);
        const float y1 = std::max(bounds.y + bounds.height, r.y + r.height);
        bounds.x = std::min(bounds.x, r.x);
        bounds.y = std::min(bounds.y, r.y);
        bounds.width = x1 - bounds.x;
        bounds.height = y1 - bounds.y;
    }
    const Rect view = viewport();
    Room room;
    // An axis that is switched off keeps zero room, and that alone stops Scroll() from moving
    // along it.
    if (horizontal) {
        // Each direction's room is the overhang on the opposite side. A view over 0..100 with
        // children over -20..150 can move 50 left, until the right edges meet, or 20 right.
        room.left = std::max(0.0f, (bounds.x + bounds.width) - (view.x + view.width));
        room.right = std::max(0.0f, view.x - bounds.x);
    }
    if (vertical) {
        // Moving up reveals what hangs below the viewport, so the bottom overhang gives the upward
        // room.
        room.up = std::max(0.0f, view.y - bounds.y);
        room.down = std::max(0.0f, (bounds.y + bounds.height) - (view.y + view.height));
    }
    return room;
}

std::optional<ScrollRect::Bar> ScrollRect::bar() const {
    if (!scrollbar) return std::nullopt;
    const Room r = room();
    const Rect view = viewport();
    // A few pixels thick, however large the screen, and inset from the edge it runs along.
    const float thick =
        std::max(4.0f, 0.008f * static_cast<float>(std::min(Screen::width(), Screen::height())));
    // An overhang of half a pixel or less counts as fitting. When both axes overflow, the vertical
    // bar is the one returned.
    if (vertical && r.up + r.down > 0.5f) {
        const float total = view.height + r.up + r.down;
        const Rect track{view.x + view.width - 2.0f * thick, view.y + thick, thick,
                         view.height - 2.0f * thick};
        // With a view height of 100, up 60 and down 40, the total is 200: the thumb is half the
        // track long and its top sits 40/200, a fifth of the track, below the track's top.
        const float length = track.height * view.height / total;
        const float top = track.y + track.height - track.height * r.down / total;
        return Bar{track, Rect{track.x, top - length, thick, length}};
    }
    if (horizontal && r.left + r.right > 0.5f) {
        const float total = view.width + r.left + r.right;
        const Rect track{view.x + thick, view.y + thick, view.width - 2.0f * thick, thick};
        const float length = track.width * view.width / total;
        const float left = track.x + track.width * r.right / total;
        return Bar{track, Rect{left, track.y, length, thick}};
    }
    return std::nullopt;
}

void ScrollRect::Scroll(glm::vec2 pixels) {
    RectTransform* rt = content();
    if (!rt) return;
    const Room r = room();
    // Negative motion is left or down, so those rooms are the lower bounds.
    const glm::vec2 move(std::clamp(pixels.x, -r.left, r.right),
                         std::clamp(pixels.y, -r.down, r.up));
    if (move == glm::vec2(0.0f)) return;
    // The content is a direct child, so its anchoredPosition is measured in this object's unit;
    // the pixels are divided by it, and a zero unit must not reach the division.
    const glm::vec2 unit = RectTransform::Resolve(gameObject()).unit;
    if (unit.x > 0.0f && unit.y > 0.0f) rt->anchoredPosition += move / unit;
}

float ScrollRect::DragThreshold() {
    // About a fingertip's wobble on a phone, whatever the screen's resolution.
    return std::max(8.0f, 0.015f * static_cast<float>(std::min(Screen::width(), Screen::height())));
}

// Nested viewports narrow the clip step by step. Viewports that do not meet give a rectangle of
// zero size, which differs from no value: nothing clips the object then.
std::optional<Rect> ScrollRect::ClipOf(const GameObject& object) {
    std::optional<Rect> clip;
    for (const GameObject* o = &object; o; o = o->parent())
        for (const ScrollRect* s : o->GetComponents<ScrollRect>()) {
            if (!s->enabled()) continue;
            clip = clip ? Intersect(*clip, s->viewport()) : s->viewport();
        }
    return clip;
}

ScrollRect* ScrollRect::Around(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (ScrollRect* s : o->GetComponents<ScrollRect>())
            if (s->enabled()) return s;
    return nullptr;
}

} // namespace engine
