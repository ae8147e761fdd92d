// JsonRead: parsing JSON text that comes from files a player or a modder can edit. Every fault of
// the text becomes one LoadError, "FILE: /json/path: reason": bad syntax (at "/", the reason giving
// line and column), a number no double can hold (1e400) and nesting deeper than kMaxJsonDepth (at
// the path where the parser stopped). The depth is checked while parsing, so nothing that later
// walks the tree recursively (copies, dumps, the loaders) can run out of stack.
// Depends on: LoadContext (LoadError), nlohmann-json.
#pragma once

#include "engine/core/LoadContext.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Containers inside containers, the outermost counting as one. The game's own files stay far
// below it; a file beyond it is hostile or broken.
constexpr int kMaxJsonDepth = 64;

// Parses `text`, named `file` in messages. Throws LoadError and nothing else.
nlohmann::json ParseJson(const std::string& file, std::string_view text);

// One past the quote that closes the JSON string whose opening quote is at `quote` (the first
// quote after an even run of backslashes), or npos when the text ends first. A scan, no parse.
size_t JsonStringEnd(std::string_view text, size_t quote);

// The message of a JSON library exception without its "[json.exception.kind.N] " prefix.
std::string JsonReason(const std::exception& e);

} // namespace engine
