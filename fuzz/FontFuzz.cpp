// Font files: any bytes either open as a face (FreeType) whose metrics, advances, kerning and
// distance fields can be asked for, or are refused; nothing crashes or leaks. No glyph cache file
// is read or written (no cache folder).
#include "engine/render/Font.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        unsetenv("HOME");
        unsetenv("XDG_CACHE_HOME");
        return true;
    }();
    (void)quiet;
    auto face = engine::FontFace::FromMemory(std::vector<uint8_t>(data, data + size));
    if (!face) return 0;
    (void)face->LineHeight(24.0f);
    for (uint32_t c : {uint32_t{'A'}, uint32_t{'g'}, uint32_t{' '}, uint32_t{0xFFFD}}) {
        (void)face->Advance(c, 24.0f);
        (void)face->Kerning('A', c, 24.0f);
        const engine::FontFace::GlyphField field = face->MakeField(c, 40.0f, 5);
        if (field.values.size() != static_cast<size_t>(field.width) * field.height) std::abort();
    }
    return 0;
}
