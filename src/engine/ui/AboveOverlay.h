// AboveOverlay: marks a canvas object (and everything below it) to be drawn after the overlay
// instead of under it, so that a control stays visible and in reach over a full-screen overlay
// picture. Its canvas's order among canvases is otherwise unchanged.
// Depends on: core (Component).
#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class AboveOverlay : public Component {
public:
    // Whether `object` or one of its parents up to (and including) `top` carries the mark.
    static bool Marks(const GameObject& object, const GameObject& top);
};

} // namespace engine
