/*
 * Draws the 2D layer of a frame by collecting textured quads and sending them to GL in as few draw
 * calls as their order allows. Plan runs first and finds the last opaque object over the whole
 * screen; Draw then walks canvases, overlay commands and raised controls in painting order,
 * leaving out or scissoring away what lies before that object. Text, plain rectangles and pictures
 * all end in Batch2D::Quad, which clips on the CPU and flushes when the texture, sampler or hidden
 * state changes. Glyphs are made on first use and packed into one shared atlas texture, which also
 * holds the white block for plain rectangles. Screen rectangles count y from the bottom and the
 * batch counts it from the top, so they are flipped on the way in.
 */
#include "engine/render/internal/UiRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/internal/SceneRenderer.h"
#include "engine/render/internal/Shaders.h"
#include "engine/render/internal/TextureCache.h"
#include "engine/ui/AboveOverlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

constexpr size_t kMaxQuads = 4096; // per flush; 16-bit indices allow 16383

// Strictly below: the walk starts at the parent, so an object is not below itself.
bool Below(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// Rounds to nearest, so 0.5 becomes 128 and an alpha just short of 1, such as 0.999, still becomes
// 255. CoversScreen relies on the same rounding as the vertices get.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

// ---- GlyphAtlas ----

GlyphAtlas::GlyphAtlas() {
    std::vector<uint8_t> blank(static_cast<size_t>(kSize) * kSize, 0);
    // A 4 x 4 block of full coverage in the corner: plain rectangles sample it.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            blank[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)] = 255;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, blank.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // One channel, no swizzle (WebGL2 has none): the shader reads the field or the coverage from
    // .r for glyph and coverage quads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

GlyphAtlas::~GlyphAtlas() {
    glDeleteTextures(1, &texture_);
}

// Finds a glyph in the atlas or makes it. The bold flag sits above the 32 bits of the codepoint,
// so the two weights of a character have separate entries. The entry is added before anything can
// fail, so a character with no field or no room stays cached as invisible and is not made again.
const GlyphAtlas::Glyph& GlyphAtlas::Get(FontFace& face, bool bold, uint32_t codepoint) {
    const uint64_t key = (static_cast<uint64_t>(bold) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph& g = glyphs_[key];
    const FontFace::GlyphField field = face.MakeField(codepoint, kEm, kSpread);
    if (field.values.empty()) return g;
    // Fields are packed in rows, left to right. One that would pass the right edge starts a new
    // row below the tallest field of the current one.
    if (penX_ + field.width + 1 > kSize) {
        penX_ = 0;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + field.height > kSize) {
        if (!warnedFull_)
            Log::Warn(logtag::kRender, "the glyph atlas is full; some characters are not drawn");
        warnedFull_ = true;
        return g;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The field has one byte per texel, so its rows need not be multiples of four bytes; the
    // default alignment would skew them. It is put back afterwards for the RGBA uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, field.width, field.height, GL_RED,
                    GL_UNSIGNED_BYTE, field.values.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    g.visible = true;
    g.uv0 = glm::vec2(penX_, penY_) / static_cast<float>(kSize);
    g.uv1 = glm::vec2(penX_ + field.width, penY_ + field.height) / static_cast<float>(kSize);
    // Offset and size stay in pixels at the atlas's em size; DrawText scales them to the size of
    // the text.
    g.offset = glm::vec2(field.left, field.top);
    g.size = glm::vec2(field.width, field.height);
    // The spare texel keeps linear filtering from blending in the neighbouring glyph: a field 30
    // wide moves the pen by 31.
    penX_ += field.width + 1;
    rowHeight_ = std::max(rowHeight_, field.height);
    return g;
}

// ---- Batch2D ----

Batch2D::Batch2D() = default;

Batch2D::~Batch2D() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

// Must succeed before Begin. A refused program returns before any buffer is made, and the
// destructor passes over names that are still 0.
bool Batch2D::Init(std::string& error) {
    if (!program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment)) {
        error = program_.error();
        return false;
    }
    screenUniform_ = program_.Uniform("uScreen");
    textureUniform_ = program_.Uniform("uTexture");
    std::vector<uint16_t> indices;
    indices.reserve(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q) {
        // Quad 2 starts at vertex 8 and gets 8, 9, 10, 8, 10, 11. The pattern is the same for
        // every batch, so the indices are uploaded once and each flush uses a prefix of them.
        const auto b = static_cast<uint16_t>(q * 4);
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<uint16_t>(b + i));
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    // The vertex array records this binding, so it has to be bound first; Flush then needs only
    // the vertex array to get the indices back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(shaders::kPosition);
    glVertexAttribPointer(shaders::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(shaders::kUv);
    glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(shaders::kColour);
    glVertexAttribPointer(shaders::kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(shaders::kMode);
    glVertexAttribPointer(shaders::kMode, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, mode)));
    glBindVertexArray(0);
    vertices_.reserve(kMaxQuads * 4);
    return true;
}

// Sets the GL state that the whole batch relies on; other drawing between Begin and End would have
// to restore it. The clip is left as it was, which works because DrawCanvas ends without one.
void Batch2D::Begin(int width, int height, FrameStats& stats) {
    stats_ = &stats;
    vertices_.clear();
    // The first quad with a real texture now differs from this, so it takes the changed-texture
    // path in Quad, where flushing an empty batch does nothing.
    texture_ = 0;
    hidden_.reset();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Source colour is added at full strength, so the shader's output has to be multiplied by its
    // alpha already.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(screenUniform_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(textureUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
}

void Batch2D::Hide(std::optional<gl::Hidden> hidden) {
    if (hidden == hidden_) return;
    // Scissoring applies to a whole draw call, so quads queued under the old state must go out
    // before it changes.
    Flush();
    hidden_ = hidden;
}

// Queues one rectangle, with x and y its top left corner in pixels and y growing downwards. Empty,
// fully transparent and skipped quads are dropped here, so callers need not test for them.
void Batch2D::Quad(GLuint texture, GLuint sampler, float x, float y, float w, float h,
                   glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& colour, Ink ink) {
    if (w <= 0 || h <= 0 || colour.a <= 0.0f || hidden_ == gl::Hidden::Skip) return;
    if (clipping_) {
        const float x0 = std::max(x, clip_.x), y0 = std::max(y, clip_.y);
        const float x1 = std::min(x + w, clip_.z), y1 = std::min(y + h, clip_.w);
        if (x1 <= x0 || y1 <= y0) return;
        // Cutting the rectangle cuts its picture in proportion. With x 10, w 100, u from 0 to 1
        // and a clip from 60 to 200, the quad becomes x 60, w 50, u from 0.5 to 1. Clipping here
        // rather than by scissor lets quads with different clips share a draw call.
        const glm::vec2 perPixel((uv1.x - uv0.x) / w, (uv1.y - uv0.y) / h);
        const glm::vec2 cutUv0(uv0.x + (x0 - x) * perPixel.x, uv0.y + (y0 - y) * perPixel.y);
        const glm::vec2 cutUv1(uv0.x + (x1 - x) * perPixel.x, uv0.y + (y1 - y) * perPixel.y);
        x = x0;
        y = y0;
        w = x1 - x0;
        h = y1 - y0;
        uv0 = cutUv0;
        uv1 = cutUv1;
    }
    // Quads are drawn strictly in the order they come, since later ones blend over earlier ones; a
    // change of texture therefore ends the batch instead of sorting. The size limit keeps the
    // vertices within the prepared indices.
    if (texture != texture_ || sampler != sampler_ || vertices_.size() >= kMaxQuads * 4) {
        Flush();
        texture_ = texture;
        sampler_ = sampler;
    }
    Vertex v{};
    v.colour[0] = Byte(colour.r);
    v.colour[1] = Byte(colour.g);
    v.colour[2] = Byte(colour.b);
    v.colour[3] = Byte(colour.a);
    v.mode = static_cast<float>(ink);
    auto push = [&](float px, float py, float u, float vv) {
        v.x = px;
        v.y = py;
        v.u = u;
        v.v = vv;
        vertices_.push_back(v);
    };
    // Top left, top right, bottom right, bottom left: the order the index pattern 0, 1, 2, 0, 2, 3
    // expects.
    push(x, y, uv0.x, uv0.y);
    push(x + w, y, uv1.x, uv0.y);
    push(x + w, y + h, uv1.x, uv1.y);
    push(x, y + h, uv0.x, uv1.y);
}

// Sends the queued quads and empties the queue but keeps the current texture and sampler, so the
// next quad can carry on with them. Binding happens here, so uploads that rebind the texture
// between quads do no harm.
void Batch2D::Flush() {
    if (vertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindSampler(0, sampler_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    const auto quads = static_cast<GLsizei>(vertices_.size() / 4);
    std::optional<gl::NothingShows> scissored;
    // Quad drops everything under Skip, so quads that reach this point while hidden are being
    // prepared. The scissor lasts to the end of the function, past the draw call, and the
    // statistics count these draws too.
    if (hidden_) scissored.emplace();
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    if (stats_) {
        ++stats_->drawCalls;
        stats_->triangles += quads * 2;
    }
    vertices_.clear();
}

void Batch2D::End() {
    Flush();
    hidden_.reset();
    glBindVertexArray(0);
    // A sampler left on unit 0 would override the settings of whatever texture is drawn there
    // next.
    glBindSampler(0, 0);
    glDisable(GL_BLEND);
}

// ---- UiRenderer ----

void UiRenderer::DrawRect(const Rect& r, int screenHeight, const glm::vec4& colour) {
    // Both corners sample the same point of the white block, so the colour comes out flat. On a
    // screen 720 high, a rectangle with y 20 and height 100 has its top at 720 - 20 - 100 = 600.
    const glm::vec2 white = atlas_.whiteUv();
    batch_.Quad(atlas_.texture(), 0, r.x, static_cast<float>(screenHeight) - r.y - r.height,
                r.width, r.height, white, white, colour, Batch2D::Ink::Coverage);
}

void UiRenderer::DrawText(const Text& text, int screenHeight) {
    if (text.text.empty() || text.color.a <= 0.0f) return;
    const float size = text.pixelFontSize();
    if (size < 1.0f) return;
    FontFace* face = FontFace::Get(text.bold);
    if (!face) return;
    const Rect r = text.ScreenRect();
    const Rect topLeft{r.x, static_cast<float>(screenHeight) - r.y - r.height, r.width, r.height};
    const TextBlock block = LayOutText(text.text, size, text.bold, topLeft, text.alignment);
    // Text at half the atlas's em size gives k = 0.5, so a field 20 wide is drawn 10 pixels wide.
    const float k = size / GlyphAtlas::kEm;
    for (const PlacedGlyph& p : block.glyphs) {
        // This may write to the atlas while earlier glyphs still wait in the batch. Those stay
        // right, because a new field only goes into unused space.
        const GlyphAtlas::Glyph& g = atlas_.Get(*face, text.bold, p.codepoint);
        if (!g.visible) continue;
        batch_.Quad(atlas_.texture(), 0, p.x + g.offset.x * k, p.baseline + g.offset.y * k,
                    g.size.x * k, g.size.y * k, g.uv0, g.uv1, text.color, Batch2D::Ink::Glyph);
    }
}

void UiRenderer::DrawScrollbar(const ScrollRect& scroll, int height) {
    if (const std::optional<ScrollRect::Bar> bar = scroll.bar()) {
        const glm::vec4 c = scroll.scrollbarColor;
        // The track takes the thumb's colour at 30% of its alpha: 0.8 becomes 0.24.
        DrawRect(bar->track, height, {c.r, c.g, c.b, c.a * 0.3f});
        DrawRect(bar->thumb, height, c);
    }
}

// Draws one object's enabled components and returns its scroll rect, or null. The bars are not
// drawn here because the content, which comes later in the list, would cover them.
const ScrollRect* UiRenderer::DrawObject(const GameObject& object, int screenHeight) {
    const ScrollRect* scrollHere = nullptr;
    // Components draw in the order they sit on the object.
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            const Rect r = image->ScreenRect();
            const Sprite& sprite = image->drawSprite();
            const glm::vec4 colour = image->drawColor();
            if (sprite.valid()) {
                batch_.Quad(textures_.Get(sprite.texture()), textures_.clampSampler(), r.x,
                            static_cast<float>(screenHeight) - r.y - r.height, r.width, r.height,
                            sprite.uvTopLeft(), sprite.uvBottomRight(), colour,
                            Batch2D::Ink::Picture);
            } else {
                DrawRect(r, screenHeight, colour);
            }
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
            DrawText(*text, screenHeight);
        } else if (const auto* slider = dynamic_cast<const Slider*>(component.get())) {
            if (slider->fillRect.Alive()) continue; // its fill image shows the value
            // A bare slider still shows its value: a dark track, filled from the left.
            Rect r = RectTransform::ScreenRectOf(object);
            DrawRect(r, screenHeight, {0.1f, 0.1f, 0.12f, 0.75f});
            // Only the width shrinks, so the left edge stays put: a fraction of 0.25 on a track
            // 200 wide fills 50.
            r.width *= slider->fillFraction();
            DrawRect(r, screenHeight, {0.35f, 0.75f, 1.0f, 1.0f});
        } else if (const auto* scroll = dynamic_cast<const ScrollRect*>(component.get())) {
            scrollHere = scroll;
        }
    }
    return scrollHere;
}

// Draws the elements in list order. The handling of scroll rects needs each object's descendants
// to follow it directly in that list, before anything outside it.
void UiRenderer::DrawCanvas(const Canvas& canvas, const std::vector<GameObject*>& elements,
                            int height, std::vector<const GameObject*>& above) {
    // Scroll rects whose bars are still to draw: over their content, once past its last object.
    std::vector<const ScrollRect*> open;
    // Open scroll rects form a stack with the innermost on top. Each one that the next object is
    // not below has had all its content drawn, so its bars go out, unclipped, and it is popped;
    // null closes them all.
    const auto closeUntil = [&](const GameObject* next) {
        while (!open.empty() && !(next && Below(*next, open.back()->gameObject()))) {
            batch_.NoClip();
            DrawScrollbar(*open.back(), height);
            open.pop_back();
        }
    };
    Hide(beforeCover_);
    for (const GameObject* object : elements) {
        closeUntil(object);
        // Cleared before Hide is called, so the cover itself is drawn. As a member it stays
        // cleared for the canvases that follow.
        if (object == plan_->cover) beforeCover_ = false;
        const bool skip = Hide(beforeCover_);
        // Controls marked to stay above the overlay (the scope picture) wait for it.
        if (AboveOverlay::Marks(*object, canvas.gameObject())) {
            above.push_back(object);
            continue;
        }
        if (skip) {
            TakeGlyphs(*object, height);
            continue;
        }
        if (const std::optional<Rect> clip = ScrollRect::ClipOf(*object)) {
            // Scrolled fully out of sight, so neither quads nor glyphs are needed.
            if (clip->width <= 0.0f || clip->height <= 0.0f) continue;
            const float top = static_cast<float>(height) - clip->y - clip->height;
            // The clip is left, top, right, bottom with y downwards, while the rectangle it comes
            // from has y upwards.
            batch_.Clip({clip->x, top, clip->x + clip->width, top + clip->height});
        } else {
            batch_.NoClip();
        }
        if (const ScrollRect* scroll = DrawObject(*object, height)) open.push_back(scroll);
    }
    closeUntil(nullptr);
    batch_.NoClip();
}

namespace {

// Edges that just touch count, so a rectangle of exactly the screen's size takes it in.
bool TakesInScreen(const Rect& r, int width, int height) {
    return r.x <= 0.0f && r.y <= 0.0f && r.x + r.width >= static_cast<float>(width) &&
           r.y + r.height >= static_cast<float>(height);
}

// An object whose plain rectangle is opaque and takes in the whole screen, and is not cut down by
// a scroll rect: nothing drawn before it shows. Pictures are not taken for opaque, whatever their
// pixels.
bool CoversScreen(const GameObject& object, const Canvas& canvas, int width, int height) {
    // Marked controls are drawn later than their place in the list, so that place does not tell
    // what they hide.
    if (AboveOverlay::Marks(object, canvas.gameObject())) return false;
    if (const std::optional<Rect> clip = ScrollRect::ClipOf(object);
        clip && !TakesInScreen(*clip, width, height))
        return false;
    for (const auto& component : object.components()) {
        const auto* image = dynamic_cast<const Image*>(component.get());
        if (!image || !image->enabled() || image->drawSprite().valid()) continue;
        // Drawn with a whole byte of alpha over the atlas's solid corner: it replaces the pixel.
        if (Byte(image->drawColor().a) == 255 && TakesInScreen(image->ScreenRect(), width, height))
            return true;
    }
    return false;
}

} // namespace

// The last cover found wins, since it hides the earlier ones as well: with covers third and
// seventh in drawing order, the seventh is kept. The plan holds plain pointers to canvases and
// objects, so they must outlive the Draw that uses it.
UiPlan UiRenderer::Plan(const World& world, int width, int height) {
    UiPlan plan;
    plan.canvases = Canvas::Ordered(world);
    plan.elements.reserve(plan.canvases.size());
    for (const Canvas* canvas : plan.canvases)
        plan.elements.push_back(canvas->Elements());
    // In the order they draw: the canvases under the overlay, then those over it.
    for (const bool overOverlay : {false, true})
        for (size_t i = 0; i < plan.canvases.size(); ++i) {
            const Canvas& canvas = *plan.canvases[i];
            if (canvas.overOverlay != overOverlay) continue;
            for (const GameObject* object : plan.elements[i])
                if (CoversScreen(*object, canvas, width, height)) {
                    plan.coverCanvas = &canvas;
                    plan.cover = object;
                }
        }
    return plan;
}

// Used while the batch skips: DrawText still fetches each glyph into the atlas before Quad drops
// it, so the text's glyphs are ready when the cover goes.
void UiRenderer::TakeGlyphs(const GameObject& object, int screenHeight) {
    for (const auto& component : object.components())
        if (const auto* text = dynamic_cast<const Text*>(component.get()); text && text->enabled())
            DrawText(*text, screenHeight);
}

// Tells the caller whether it may leave the drawing out altogether. Under Prepare it returns
// false, because the quads must still be sent, scissored away.
bool UiRenderer::Hide(bool hidden) {
    batch_.Hide(hidden ? std::optional<gl::Hidden>(hidden_) : std::nullopt);
    return hidden && hidden_ == gl::Hidden::Skip;
}

// Draws a plan from Plan, which should be made for the same screen size, since the cover was
// judged against it. The plan is borrowed only for the length of the call.
void UiRenderer::Draw(const UiPlan& plan, int width, int height, FrameStats& stats,
                      gl::Hidden hidden) {
    plan_ = &plan;
    hidden_ = hidden;
    beforeCover_ = plan.covered();
    batch_.Begin(width, height, stats);
    std::vector<const GameObject*> above;
    for (size_t i = 0; i < plan.canvases.size(); ++i)
        if (!plan.canvases[i]->overOverlay)
            DrawCanvas(*plan.canvases[i], plan.elements[i], height, above);
    // Past here only a cover over the overlay hides anything.
    const bool skip = Hide(beforeCover_);
    for (const GuiCommand& c : GUI::Commands()) {
        if (skip || !c.texture.valid()) continue;
        // Command rectangles are passed on without a flip, so their y already counts from the top.
        batch_.Quad(textures_.Get(c.texture), textures_.clampSampler(), c.rect.x, c.rect.y,
                    c.rect.width, c.rect.height, {0.0f, 0.0f}, {1.0f, 1.0f}, glm::vec4(1.0f),
                    Batch2D::Ink::Picture);
    }
    for (const GameObject* object : above)
        skip ? TakeGlyphs(*object, height) : static_cast<void>(DrawObject(*object, height));
    // Canvases over everything (an advert's placeholder) come last, their marked controls too.
    std::vector<const GameObject*> aboveTop;
    for (size_t i = 0; i < plan.canvases.size(); ++i)
        if (plan.canvases[i]->overOverlay)
            DrawCanvas(*plan.canvases[i], plan.elements[i], height, aboveTop);
    // Marked controls of the top canvases come after every possible cover, so nothing hides them.
    // Those of the lower canvases are drawn before the top canvases and can be hidden by a cover
    // there.
    Hide(false);
    for (const GameObject* object : aboveTop)
        DrawObject(*object, height);
    batch_.End();
    plan_ = nullptr;
}

} // namespace engine
