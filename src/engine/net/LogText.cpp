#include "engine/net/LogText.h"

namespace engine {
namespace {

// The length of the well-formed UTF-8 sequence of two to four bytes at `at`, or 0.
size_t Utf8Length(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    const auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
    const unsigned b0 = byte(0);
    size_t length = 0;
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
    for (size_t i = 2; i < length; ++i)
        if (!in(byte(i), 0x80, 0xBF)) return 0;
    return length;
}

} // namespace

std::string EscapeForLog(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            if (const size_t length = Utf8Length(text, i)) {
                out.append(text.substr(i, length));
                i += length - 1;
            } else {
                out += "\\x";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xf];
            }
            continue;
        }
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                out += "\\x";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xf];
            } else {
                out += c;
            }
        }
    }
    return out;
}

} // namespace engine
