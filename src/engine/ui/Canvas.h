// Canvas: a screen-space layer of user interface drawn over the 3D view. Canvases draw in rising
// sort order (ties in scene order), each one's objects parent first, then children in order, so
// later siblings draw over earlier ones; taps reach the topmost. A canvas always covers the whole
// screen; its scaler turns layout units into pixels so that a layout made for the reference
// resolution looks the same at any window size.
// Depends on: core, Screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Screen.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class GameObject;
class World;

class Canvas : public Component {
public:
    int sortOrder = 0; // higher draws over lower
    // Drawn after the immediate-mode overlay too (a full-screen advert covers even the scope).
    bool overOverlay = false;
    // True: layout units are pixels of the reference resolution, scaled to the screen.
    // False: layout units are screen pixels at any screen size.
    bool scaleWithScreen = true;

    glm::vec2 referenceResolution() const { return referenceResolution_; }
    // Both sizes positive (pixels); anything else is reported and the old value kept.
    void SetReferenceResolution(glm::vec2 size);
    // 0 follows the screen width, 1 the height, between them a blend; clamped to 0..1.
    float match() const { return match_; }
    void SetMatch(float match);

    // Pixels per layout unit on the current screen.
    float scaleFactor() const;
    // The whole screen, bottom-left origin.
    Rect screenRect() const;

    // The canvas an object's widgets belong to: the nearest canvas on it or its parents.
    static Canvas* Of(const GameObject& object);
    // Enabled canvases on active objects, back to front.
    static std::vector<Canvas*> Ordered(const World& world);
    // This canvas's active objects in draw order, starting with its own object; the subtrees
    // of nested canvases are theirs, not this one's.
    std::vector<GameObject*> Elements() const;

private:
    glm::vec2 referenceResolution_{1280.0f, 720.0f};
    float match_ = 0.0f;
};

} // namespace engine
