/*
 * Works out which canvases and objects are drawn, in what order, and how many pixels a layout unit
 * takes. Ordered walks the world for canvases, and Elements then lists the objects of one. Both
 * lists are built afresh on each call, so they follow changes in the scene without any upkeep.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

void CollectCanvases(const GameObject& object, std::vector<Canvas*>& out) {
    if (!object.activeInHierarchy()) return;
    // A disabled canvas is left out, but the walk goes on below it, so canvases nested in it are
    // still found.
    for (Canvas* c : object.GetComponents<Canvas>())
        if (c->enabled()) out.push_back(c);
    for (const auto& child : object.children())
        CollectCanvases(*child, out);
}

void CollectElements(GameObject& object, std::vector<GameObject*>& out) {
    // A nested canvas ends the walk even when it is disabled; its objects then appear in no
    // ordered canvas's list.
    if (!object.activeInHierarchy() || object.GetComponent<Canvas>()) return;
    out.push_back(&object);
    for (const auto& child : object.children())
        CollectElements(*child, out);
}

} // namespace

void Canvas::SetReferenceResolution(glm::vec2 size) {
    // Written as a negated test so that NaN is refused as well; scaleFactor divides by both sizes.
    if (!(size.x > 0.0f && size.y > 0.0f)) {
        Log::Warn(logtag::kUi, "a canvas's reference resolution must be positive; keeping " +
                                   std::to_string(static_cast<int>(referenceResolution_.x)) + "x" +
                                   std::to_string(static_cast<int>(referenceResolution_.y)));
        return;
    }
    referenceResolution_ = size;
}

void Canvas::SetMatch(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
}

float Canvas::scaleFactor() const {
    if (!scaleWithScreen) return 1.0f;
    // Blending the logarithms keeps a screen twice as wide and half as high at scale 1 for a
    // match of 0.5, which a plain average would not.
    const float logWidth = std::log2(static_cast<float>(Screen::width()) / referenceResolution_.x);
    const float logHeight =
        std::log2(static_cast<float>(Screen::height()) / referenceResolution_.y);
    // With a 1280x720 reference on a 2560x720 screen the logarithms are 1 and 0, so match 0 gives
    // scale 2, match 1 gives 1, and match 0.5 gives about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

Rect Canvas::screenRect() const {
    return Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Canvas* Canvas::Of(const GameObject& object) {
    return object.GetComponentInParent<Canvas>();
}

std::vector<Canvas*> Canvas::Ordered(const World& world) {
    std::vector<Canvas*> canvases;
    for (const auto& root : world.roots())
        CollectCanvases(*root, canvases);
    // Stable, so that equal sort orders keep the scene order in which the walk found them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

std::vector<GameObject*> Canvas::Elements() const {
    std::vector<GameObject*> out;
    GameObject& self = gameObject();
    if (!self.activeInHierarchy()) return out;
    // Added here because CollectElements stops at any object with a canvas, this one included.
    out.push_back(&self);
    for (const auto& child : self.children())
        CollectElements(*child, out);
    return out;
}

} // namespace engine
