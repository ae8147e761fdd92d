// Font: the game's two type faces (DejaVu Sans, regular and bold: assets/fonts/ in the source
// tree, the system's /usr/share/fonts/truetype/dejavu/ for the installed game) and
// text layout: labels are broken into lines at spaces to fit their rectangle's width (a word
// wider than the rectangle stays whole), each line placed by the label's alignment, and lines
// that do not fit the height still show, spilling out by the alignment, rather than being lost.
// Sizes are em sizes in pixels.
// Depends on: FreeType, core/FileRead, Alignment, Screen (Rect).
#pragma once

#include "engine/platform/Screen.h"
#include "engine/ui/Alignment.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The regular or bold face, loaded on first use; null (reported once) when the font file is
    // missing from the asset folder and from the system's fonts.
    static FontFace* Get(bool bold);
    // A face read from a font file's bytes; null when FreeType cannot read them as an outline font.
    static std::unique_ptr<FontFace> FromMemory(std::vector<uint8_t> bytes);

    float Ascent(float pixelSize) const { return ascent_ * Scale(pixelSize); }
    float Descent(float pixelSize) const { return descent_ * Scale(pixelSize); } // below 0
    float LineHeight(float pixelSize) const {
        return (ascent_ - descent_ + lineGap_) * Scale(pixelSize);
    }
    float Advance(uint32_t codepoint, float pixelSize);
    float Kerning(uint32_t left, uint32_t right, float pixelSize);
    // Width of one line of text (no line breaks are taken into account).
    float Measure(std::string_view utf8, float pixelSize);

    // Distance field of a glyph at `emPixels`: the edge at 128, `spread` pixels either side
    // mapped over 0..255. Empty for glyphs with no outline (a space).
    struct GlyphField {
        int width = 0, height = 0;
        int left = 0, top = 0; // offset of the field's top-left corner from the pen on the baseline
        std::vector<uint8_t> values;
    };
    // Fields made once are kept on disk (in the user's cache folder, by the font file's
    // contents), so that later runs read them instead of working them out again.
    GlyphField MakeField(uint32_t codepoint, float emPixels, int spread) const;
    // How many bytes at the start of a glyph cache file hold whole records (the rest is cut off
    // when the cache is read); `fields` gets how many fields they hold.
    static size_t ReadableFieldCacheBytes(std::string_view bytes, size_t* fields = nullptr);

private:
    FontFace() = default;
    bool Open(const std::string& path);
    bool OpenMemory(std::vector<uint8_t> bytes);
    float Scale(float pixelSize) const { return pixelSize / unitsPerEm_; }
    int GlyphIndex(uint32_t codepoint);
    GlyphField MakeFieldNow(uint32_t codepoint, float emPixels, int spread) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    class FieldCache;
    mutable std::unique_ptr<FieldCache> fields_;
    std::vector<uint8_t> bytes_;
    float unitsPerEm_ = 2048.0f;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<uint32_t, int> glyphIndex_;
    std::unordered_map<uint32_t, float> advance_; // font units
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

struct PlacedGlyph {
    uint32_t codepoint;
    float x;        // pen position, pixels from the left of the screen
    float baseline; // pixels from the top of the screen
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    int lines = 0;
    float width = 0;  // of the widest line
    float height = 0; // lines times the line height
};

// Lays text out in a rectangle given in pixels from the top-left corner of the screen
// (x, y = left, top).
TextBlock LayOutText(std::string_view utf8, float pixelSize, bool bold, const Rect& topLeftRect,
                     Alignment alignment);

} // namespace engine
