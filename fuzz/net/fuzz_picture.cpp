// Downloaded pictures: the decoder must turn any bytes into pixels of the size it reports or a
// reason, never a crash, a leak, a hang or more than the size limit's memory.
#include "engine/net/PictureDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::DecodedPicture p = engine::PictureDecoder::Decode({data, size});
    if (p.ok() && p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4) std::abort();
    if (p.ok() && (p.width > engine::PictureDecoder::kDefaultMaxSide ||
                   p.height > engine::PictureDecoder::kDefaultMaxSide))
        std::abort();
    return 0;
}
