// Utf8: the one test of well-formed UTF-8 that the readers of outside text share (the
// preference scanner, the log's escaping of network bytes).
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// The length of the well-formed UTF-8 sequence of two to four bytes at `at` (by the ranges of
// well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF), or 0 when the
// bytes there are none; a sequence cut by the end of `text` is none.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

} // namespace engine
