// UiRenderer: the screen-space layers over the 3D view: the canvases in sort order (images with
// their sprites or plain colours, in the looks their buttons give them; labels; sliders without
// a fill of their own get a plain bar; scroll rects' bars over their content), then the
// immediate-mode overlay. Everything goes through one batch of quads that is only flushed when
// the picture changes (what a scroll rect cuts away is cut from the quads themselves, so
// clipping costs no draws): labels and plain rectangles share the glyph atlas, so a screen of
// text and panels is a handful of draws. Internal.
// Depends on: Gl, Shaders, Font, TextureCache, ui (Canvas, Image, Text, Slider, ScrollRect,
// Overlay).
#pragma once

#include "engine/render/internal/Gl.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FontFace;
class TextureCache;
class World;
struct FrameStats;
struct Rect;

// Glyph distance fields packed into one texture as labels ask for them.
class GlyphAtlas {
public:
    static constexpr int kSize = 1024;  // texels a side
    static constexpr float kEm = 40.0f; // em size the fields are made at
    static constexpr int kSpread = 5;   // texels of distance either side of the edge

    struct Glyph {
        bool visible = false;           // false for spaces and glyphs that did not fit
        glm::vec2 uv0{0.0f}, uv1{0.0f}; // top-left and bottom-right in the atlas
        glm::vec2 offset{0.0f};         // top-left from the pen, at kEm
        glm::vec2 size{0.0f};           // at kEm
    };

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    const Glyph& Get(FontFace& face, bool bold, uint32_t codepoint);
    GLuint texture() const { return texture_; }
    // A spot of solid white for plain rectangles drawn from the same texture.
    glm::vec2 whiteUv() const { return {1.0f / kSize, 1.0f / kSize}; }

private:
    GLuint texture_ = 0;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int penX_ = 4, penY_ = 0, rowHeight_ = 4;
    bool warnedFull_ = false;
};

class Batch2D {
public:
    Batch2D();
    ~Batch2D();
    Batch2D(const Batch2D&) = delete;
    Batch2D& operator=(const Batch2D&) = delete;

    bool Init(std::string& error);
    void Begin(int width, int height, FrameStats& stats);
    // A rectangle in pixels from the top-left corner; uv0 top-left, uv1 bottom-right.
    // How a quad's texture is read: a picture's colour, a glyph's distance field or a plain
    // coverage (both one channel, in .r).
    enum class Ink { Picture = 0, Glyph = 1, Coverage = 2 };
    void Quad(GLuint texture, GLuint sampler, float x, float y, float w, float h, glm::vec2 uv0,
              glm::vec2 uv1, const glm::vec4& colour, Ink ink);
    // Quads from here on show only their part inside the rectangle (left, top, right, bottom in
    // pixels from the top-left corner); a picture's part keeps its place in the picture.
    void Clip(const glm::vec4& box) {
        clip_ = box;
        clipping_ = true;
    }
    void NoClip() { clipping_ = false; }
    // Quads from here on are hidden under a layer to come: left out, or drawn with every pixel
    // scissored away (gl::Hidden). Without a value they show.
    void Hide(std::optional<gl::Hidden> hidden);
    void End();

private:
    void Flush();
    struct Vertex {
        float x, y, u, v;
        uint8_t colour[4];
        float mode;
    };
    gl::Program program_;
    GLint screenUniform_ = -1, textureUniform_ = -1;
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    std::vector<Vertex> vertices_;
    GLuint texture_ = 0, sampler_ = 0;
    FrameStats* stats_ = nullptr;
    glm::vec4 clip_{0.0f};
    bool clipping_ = false;
    std::optional<gl::Hidden> hidden_;
};

class Canvas;
class GameObject;

// A frame's layers in draw order, and the last object whose plain opaque rectangle covers the
// whole screen: the 3D view and everything drawn before that object cannot be seen.
struct UiPlan {
    std::vector<Canvas*> canvases;
    std::vector<std::vector<GameObject*>> elements; // each canvas's, as Canvas::Elements gives them
    const Canvas* coverCanvas = nullptr;
    const GameObject* cover = nullptr;
    bool covered() const { return cover != nullptr; }
};

class UiRenderer {
public:
    explicit UiRenderer(TextureCache& textures) : textures_(textures) {}
    bool Init(std::string& error) { return batch_.Init(error); }
    // The canvases of `world` on a screen of width x height pixels, and what covers it.
    static UiPlan Plan(const World& world, int width, int height);
    // Draws the planned canvases and the overlay over what is on the screen, then what is
    // marked AboveOverlay over the overlay. What the plan's cover hides is treated as `hidden`
    // says.
    void Draw(const UiPlan& plan, int width, int height, FrameStats& stats,
              gl::Hidden hidden = gl::Hidden::Prepare);

private:
    void DrawCanvas(const Canvas& canvas, const std::vector<GameObject*>& elements,
                    int screenHeight, std::vector<const GameObject*>& above);
    // Draws one object's widgets; returns the scroll rect it carries, if any.
    const class ScrollRect* DrawObject(const GameObject& object, int screenHeight);
    void DrawText(const class Text& text, int screenHeight);
    void DrawRect(const Rect& bottomLeft, int screenHeight, const glm::vec4& colour);
    void DrawScrollbar(const class ScrollRect& scroll, int screenHeight);

    // What is left out still takes its glyphs' places in the atlas, in the order it would have
    // drawn them: the labels drawn later sample the same texels either way.
    void TakeGlyphs(const GameObject& object, int screenHeight);
    // Marks what is drawn next as hidden under the plan's cover or not; true when it is to be
    // left out altogether.
    bool Hide(bool hidden);

    TextureCache& textures_;
    GlyphAtlas atlas_;
    Batch2D batch_;
    const UiPlan* plan_ = nullptr;
    gl::Hidden hidden_ = gl::Hidden::Prepare;
    bool beforeCover_ = false; // drawing what the plan's cover hides
};

} // namespace engine
