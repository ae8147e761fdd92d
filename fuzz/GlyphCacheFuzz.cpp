// The glyph cache file: any bytes are read as whole records up to the first that does not read
// back, never past the end and never holding more than the file.
#include "engine/render/Font.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t fields = 0;
    const size_t good = engine::FontFace::ReadableFieldCacheBytes(
        std::string_view(reinterpret_cast<const char*>(data), size), &fields);
    if (good > size || fields * 32 > good) std::abort();
    return 0;
}
