// Sprite: a rectangle of a texture with a pivot and a size in world units, as images, buttons
// and sprite renderers show it. A small value: copies share the texture.
// Depends on: Texture, Screen (Rect), GLM.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/platform/Screen.h"

#include <glm/glm.hpp>

namespace engine {

class Sprite {
public:
    Sprite() = default;

    // `rect` in pixels of the texture, measured from its bottom-left corner, inside the
    // texture; `pivot` 0..1 across the rectangle (0.5, 0.5 the centre); `pixelsPerUnit` > 0
    // pixels make one world unit. An empty texture gives an empty sprite.
    static Sprite Create(const Texture& texture, const Rect& rect,
                         glm::vec2 pivot = glm::vec2(0.5f), float pixelsPerUnit = 100.0f);
    // The whole texture, pivot at the centre.
    static Sprite Whole(const Texture& texture, float pixelsPerUnit = 100.0f);

    bool valid() const { return texture_.valid(); }
    explicit operator bool() const { return valid(); }
    const Texture& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    // Size in pixels and in world units.
    glm::vec2 size() const { return glm::vec2(rect_.width, rect_.height); }
    glm::vec2 worldSize() const { return size() / pixelsPerUnit_; }
    // The pivot's place in the sprite, in pixels from the rectangle's bottom-left corner.
    glm::vec2 pivotPixels() const { return pivot_ * size(); }
    // Texture coordinates of the sprite's top-left and bottom-right corners for the pixels as
    // stored (first row = top of the picture, v grows downwards).
    glm::vec2 uvTopLeft() const;
    glm::vec2 uvBottomRight() const;

    bool operator==(const Sprite& other) const;

private:
    Texture texture_;
    Rect rect_;
    glm::vec2 pivot_{0.5f};
    float pixelsPerUnit_ = 100.0f;
};

// A sprite field is written as a picture path for the whole picture ("textures/scope.png"), or
// as {"texture": "textures/atlas.png", "rect": [x, y, w, h], "pivot": [0.5, 0.5],
// "pixels_per_unit": 100} where only "texture" is required; null for none.
template <> struct FieldCodec<Sprite> {
    static void Read(const nlohmann::json& j, Sprite& out, LoadContext& ctx);
};

} // namespace engine
