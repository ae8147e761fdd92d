#include "engine/core/Utf8.h"

namespace engine {

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    const auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
    const unsigned b0 = byte(0);
    std::size_t length = 0;
    unsigned lo = 0x80, hi = 0xBF;
    if (in(b0, 0xC2, 0xDF))
        length = 2;
    else if (b0 == 0xE0)
        length = 3, lo = 0xA0;
    else if (in(b0, 0xE1, 0xEC) || in(b0, 0xEE, 0xEF))
        length = 3;
    else if (b0 == 0xED)
        length = 3, hi = 0x9F;
    else if (b0 == 0xF0)
        length = 4, lo = 0x90;
    else if (in(b0, 0xF1, 0xF3))
        length = 4;
    else if (b0 == 0xF4)
        length = 4, hi = 0x8F;
    else
        return 0;
    if (!in(byte(1), lo, hi)) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!in(byte(i), 0x80, 0xBF)) return 0;
    return length;
}

} // namespace engine
