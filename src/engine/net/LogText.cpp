/*
 * Rewrites text byte by byte into a single line, copying whole UTF-8 sequences and turning control
 * bytes, backslashes and stray high bytes into escapes.
 */
#include "engine/net/LogText.h"

#include "engine/core/Utf8.h"

namespace engine {
std::string EscapeForLog(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Plain char may be signed, which would make the range tests and the kHex indexes below go
        // negative.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            if (const size_t length = Utf8SequenceLength(text, i)) {
                out.append(text.substr(i, length));
                // The loop adds one more, so a three-byte sequence at 5 moves i to 7 here and then
                // to 8.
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
