/*
 * Turns anchors, pivots and offsets into screen rectangles by climbing the parent chain. Resolve
 * asks Place for the object's rectangle before scaling, Place first resolves the parent, and
 * Scaled then applies the object's own scale. The climb ends at a canvas or at an object without a
 * parent, and both start from the whole screen. No result is kept here, so each call walks the
 * ancestors again and sees their current values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"

namespace engine {
namespace {

Rect FullScreen() {
    return Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

glm::vec2 LocalScale(const GameObject& object) {
    const glm::vec3 s = object.transform().localScale();
    return glm::vec2(s.x, s.y);
}

// Shrinks (or grows) a rectangle by the object's scale about its pivot.
RectTransform::Resolved Scaled(Rect rect, glm::vec2 pivot, glm::vec2 unit, glm::vec2 scale) {
    // Taken before the size changes, because this is the point that must stay put: x 100, width
    // 200, pivot 0.5 and scale 0.5 give a point at 200, then width 100 and x 150.
    const glm::vec2 pivotPoint(rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y);
    rect.width *= scale.x;
    rect.height *= scale.y;
    rect.x = pivotPoint.x - rect.width * pivot.x;
    rect.y = pivotPoint.y - rect.height * pivot.y;
    // The scale goes into the unit as well, so offsets and sizes of the children shrink with their
    // parent.
    return RectTransform::Resolved{rect, unit * scale};
}

const GridLayoutGroup* LayingOut(const GameObject& parent) {
    const auto* grid = parent.GetComponent<GridLayoutGroup>();
    return grid && grid->enabled() ? grid : nullptr;
}

// The object's rectangle before its own scale applies, with the pivot that scale works about
// and the pixels per layout unit of its parent.
struct Placement {
    Rect rect;
    glm::vec2 pivot;
    glm::vec2 unit;
};

Placement Place(const GameObject& object) {
    const GameObject* parentObject = object.parent();
    const RectTransform::Resolved parent =
        parentObject ? RectTransform::Resolve(*parentObject)
                     : RectTransform::Resolved{FullScreen(), glm::vec2(1.0f)};
    const auto* rt = object.GetComponent<RectTransform>();
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);

    if (parentObject)
        if (const GridLayoutGroup* grid = LayingOut(*parentObject)) {
            // A cell replaces the anchors, offset and size; a negative slot means the grid does
            // not place this object, and its own anchors count.
            const int slot = grid->SlotOf(object);
            if (slot >= 0)
                return Placement{grid->CellScreenRect(slot), pivot, grid->CellUnit(parent.unit)};
        }
    if (!rt) return Placement{parent.rect, pivot, parent.unit};

    const glm::vec2 parentMin(parent.rect.x, parent.rect.y);
    const glm::vec2 parentSize(parent.rect.width, parent.rect.height);
    const glm::vec2 boxMin = parentMin + rt->anchorMin * parentSize;
    const glm::vec2 boxMax = parentMin + rt->anchorMax * parentSize;
    // Anchors are fractions of the parent's pixels, while sizeDelta and anchoredPosition are units
    // to convert. Parent width 800, unit 2, both anchors 0.5 and sizeDelta 100 give a width of 0 +
    // 200, and with pivot 0.5 and no offset the left edge is at 400 - 100 = 300.
    const glm::vec2 size = (boxMax - boxMin) + rt->sizeDelta * parent.unit;
    const glm::vec2 pivotPoint =
        boxMin + (boxMax - boxMin) * rt->pivot + rt->anchoredPosition * parent.unit;
    const glm::vec2 min = pivotPoint - size * rt->pivot;
    return Placement{Rect{min.x, min.y, size.x, size.y}, pivot, parent.unit};
}

} // namespace

// All four edges count as inside, so a point on the shared edge of two touching rectangles is in
// both.
bool RectContains(const Rect& rect, glm::vec2 p) {
    return p.x >= rect.x && p.x <= rect.x + rect.width && p.y >= rect.y &&
           p.y <= rect.y + rect.height;
}

RectTransform::Resolved RectTransform::Resolve(const GameObject& object) {
    // A canvas ignores its parent and its own local scale.
    if (const Canvas* canvas = object.GetComponent<Canvas>())
        return Resolved{FullScreen(), glm::vec2(canvas->scaleFactor())};
    const Placement p = Place(object);
    return Scaled(p.rect, p.pivot, p.unit, LocalScale(object));
}

Rect RectTransform::ScreenRect() const {
    return Resolve(gameObject()).rect;
}

glm::vec2 RectTransform::size() const {
    if (gameObject().GetComponent<Canvas>()) {
        const Resolved r = Resolve(gameObject());
        return glm::vec2(r.rect.width, r.rect.height) / r.unit;
    }
    // Stops at Place, so the object's own scale does not change its size in units; the ancestors'
    // scales cancel out through the unit.
    const Placement p = Place(gameObject());
    return glm::vec2(p.rect.width, p.rect.height) / p.unit;
}

} // namespace engine
