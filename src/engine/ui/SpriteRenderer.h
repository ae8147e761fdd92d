// SpriteRenderer: a sprite drawn in the 3D world at its object's transform, its size the
// sprite's size in world units, placed by the sprite's pivot.
// Depends on: Sprite.
#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class SpriteRenderer : public Component {
public:
    Sprite sprite;
    glm::vec4 color{1.0f}; // RGBA 0..1, multiplies the sprite
};

} // namespace engine
