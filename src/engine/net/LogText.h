// LogText: text that came from the network, made safe for a log line. Control characters
// (line breaks, escapes that would drive a terminal) and backslashes are written as escapes, so
// one response is always one line and cannot forge others; bytes that are not UTF-8 are escaped
// too, so the log stays valid UTF-8.
// Depends on: nothing.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// "\n" for a line feed, "\r", "\t", "\\" for a backslash, "\xNN" for any other byte below 0x20,
// for 0x7f and for each byte that is not part of well-formed UTF-8; every other byte as it is, so
// the line is always valid UTF-8.
std::string EscapeForLog(std::string_view text);

} // namespace engine
