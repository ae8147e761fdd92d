// JsonNode: a read-only view of parsed JSON text for data that came from outside (a downloaded
// catalogue). Members by name, elements by position, a count, and the text form of a value: a
// string's characters, a number's decimal text, null as "", true and false as "true" and
// "false", an array or object as its compact JSON. Every wrong step throws JsonError with a
// message saying what was missing, so a reader can guard a whole walk with one try.
// Nesting deeper than the limit is refused while parsing.
// Depends on: nlohmann-json.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonNode {
public:
    static constexpr int kDefaultMaxDepth = 64;

    JsonNode() = default;
    // Parses the whole text. Throws JsonError for malformed text, for text after the value and
    // for arrays and objects nested deeper than `maxDepth`.
    static JsonNode Parse(std::string_view text, int maxDepth = kDefaultMaxDepth);

    bool valid() const { return value_ != nullptr; }
    // The member `name` of an object. Throws when this is not an object or has no such member.
    JsonNode operator[](std::string_view name) const;
    // The element at `index` of an array. Throws when this is not an array or is too short.
    JsonNode operator[](size_t index) const;
    JsonNode operator[](int index) const;
    // Elements of an array or members of an object; 0 for anything else.
    size_t Count() const;
    bool IsNull() const;
    // The text form (see above).
    std::string Text() const;

private:
    const nlohmann::json& Value() const;
    std::shared_ptr<const nlohmann::json> root_; // keeps the tree alive for every view into it
    const nlohmann::json* value_ = nullptr;
};

} // namespace engine
