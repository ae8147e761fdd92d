// LogText: text that came from the network, made safe for a log line. Control characters
// (line breaks, escapes that would drive a terminal) and backslashes are written as escapes, so
// one response is always one line and cannot forge others.
// Depends on: nothing.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// "\n" for a line feed, "\r", "\t", "\\" for a backslash, "\xNN" for any other byte below 0x20
// and for 0x7f; every other byte as it is.
std::string EscapeForLog(std::string_view text);

} // namespace engine
