/*
 * Builds sprites from a texture, a pixel rectangle, a pivot and a scale, and reads them from JSON.
 * Whole and the object form of the JSON reader both end in Create. The reader reports a bad
 * rectangle or scale through the load context, while Create merely asserts them. Rectangles count
 * y upwards from the bottom, but texture rows are stored top first, so the two uv methods flip y.
 */
#include "engine/assets/Sprite.h"

#include <cassert>

namespace engine {
namespace {

// The far edges are inclusive: in a texture 64 wide, x 48 with width 16 passes (64 <= 64) and
// width 17 does not. A zero-sized rectangle passes; a NaN fails the comparisons and is rejected.
bool InsideTexture(const Texture& t, const Rect& r) {
    return r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0 &&
           r.x + r.width <= static_cast<float>(t.width()) &&
           r.y + r.height <= static_cast<float>(t.height());
}

Rect WholeRect(const Texture& t) {
    return Rect{0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())};
}

} // namespace

Sprite Sprite::Create(const Texture& texture, const Rect& rect, glm::vec2 pivot,
                      float pixelsPerUnit) {
    Sprite s;
    // Comes before the asserts, so an empty texture gives an empty sprite whatever the rectangle
    // and scale are.
    if (!texture.valid()) return s;
    assert(InsideTexture(texture, rect) && "a sprite's rectangle lies inside its texture");
    assert(pixelsPerUnit > 0.0f && "pixels per unit must be positive");
    s.texture_ = texture;
    s.rect_ = rect;
    s.pivot_ = pivot;
    // With asserts compiled out, a scale of zero or less becomes 100, which keeps the division in
    // worldSize() defined.
    s.pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return s;
}

Sprite Sprite::Whole(const Texture& texture, float pixelsPerUnit) {
    return Create(texture, WholeRect(texture), glm::vec2(0.5f), pixelsPerUnit);
}

glm::vec2 Sprite::uvTopLeft() const {
    if (!valid()) return glm::vec2(0.0f);
    const float w = static_cast<float>(texture_.width());
    const float h = static_cast<float>(texture_.height());
    // Example: in a texture 100 high, a rectangle at y 10 with height 30 has its top at v (100 -
    // 10 - 30) / 100 = 0.6 and its bottom at (100 - 10) / 100 = 0.9.
    return glm::vec2(rect_.x / w, (h - rect_.y - rect_.height) / h);
}

glm::vec2 Sprite::uvBottomRight() const {
    if (!valid()) return glm::vec2(0.0f);
    const float w = static_cast<float>(texture_.width());
    const float h = static_cast<float>(texture_.height());
    return glm::vec2((rect_.x + rect_.width) / w, (h - rect_.y) / h);
}

bool Sprite::operator==(const Sprite& other) const {
    return texture_ == other.texture_ && rect_.x == other.rect_.x && rect_.y == other.rect_.y &&
           rect_.width == other.rect_.width && rect_.height == other.rect_.height &&
           pivot_ == other.pivot_ && pixelsPerUnit_ == other.pixelsPerUnit_;
}

void FieldCodec<Sprite>::Read(const nlohmann::json& j, Sprite& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = Sprite();
        return;
    }
    if (j.is_string()) {
        Texture t;
        FieldCodec<Texture>::Read(j, t, ctx);
        out = Sprite::Whole(t);
        return;
    }
    if (!j.is_object()) codec::WrongType(j, "a picture path or a sprite object", ctx);
    // A misspelt optional member is reported here instead of quietly leaving its default in place.
    for (const auto& [key, value] : j.items())
        if (key != "texture" && key != "rect" && key != "pivot" && key != "pixels_per_unit") {
            PathScope at(ctx, key);
            ctx.Fail("unknown member \"" + key + "\" of a sprite");
        }
    auto texture = j.find("texture");
    // Relies on Fail not returning, because the iterator is dereferenced below.
    if (texture == j.end()) ctx.Fail("a sprite needs its \"texture\"");
    Texture t;
    {
        PathScope at(ctx, "texture");
        FieldCodec<Texture>::Read(*texture, t, ctx);
        // The texture codec accepts null and gives an empty texture, so a null "texture" has to be
        // caught here.
        if (!t.valid()) ctx.Fail("a sprite needs its \"texture\"");
    }
    Rect rect = WholeRect(t);
    if (auto it = j.find("rect"); it != j.end()) {
        PathScope at(ctx, "rect");
        const glm::vec4 r = codec::Vector<4>(*it, ctx);
        rect = Rect{r.x, r.y, r.z, r.w};
        if (!InsideTexture(t, rect))
            ctx.Fail("the rectangle " + it->dump() + " does not lie inside the " +
                     std::to_string(t.width()) + "x" + std::to_string(t.height()) + " picture");
    }
    glm::vec2 pivot(0.5f);
    if (auto it = j.find("pivot"); it != j.end()) {
        PathScope at(ctx, "pivot");
        pivot = codec::Vector<2>(*it, ctx);
    }
    float ppu = 100.0f;
    if (auto it = j.find("pixels_per_unit"); it != j.end()) {
        PathScope at(ctx, "pixels_per_unit");
        ppu = codec::Number(*it, ctx);
        // Written as a negated comparison so that NaN is refused as well.
        if (!(ppu > 0.0f)) ctx.Fail("pixels per unit must be positive, got " + it->dump());
    }
    out = Sprite::Create(t, rect, pivot, ppu);
}

} // namespace engine
