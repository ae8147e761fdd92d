/*
 * Parses JSON into one shared tree and hands out light views that point at values inside it. Parse
 * makes the root view; each subscript copies the view and moves its pointer one step down, so
 * chained lookups never copy JSON. All reads go through Value(), which turns an empty view into a
 * JsonError.
 */
#include "engine/net/JsonNode.h"

namespace engine {
namespace {

const char* KindOf(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::discarded:
        return "nothing";
    // Signed, unsigned and floating-point numbers are separate types and all land here.
    default:
        return "a number";
    }
}

} // namespace

JsonNode JsonNode::Parse(std::string_view text, int maxDepth) {
    auto root = std::make_shared<nlohmann::json>();
    try {
        // The callback sees each value's depth as it opens, before anything below it is read.
        *root = nlohmann::json::parse(
            text.begin(), text.end(),
            [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
                // The outermost value has depth 0. With maxDepth 1, [1] passes, while the inner
                // array of [[1]] opens at depth 1 and throws.
                if ((event == nlohmann::json::parse_event_t::object_start ||
                     event == nlohmann::json::parse_event_t::array_start) &&
                    depth >= maxDepth)
                    throw JsonError("JSON nested deeper than " + std::to_string(maxDepth) +
                                    " levels");
                return true;
            });
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(std::string("malformed JSON: ") + e.what());
    }
    JsonNode node;
    // Taken before the move below empties root.
    node.value_ = root.get();
    node.root_ = std::move(root);
    return node;
}

const nlohmann::json& JsonNode::Value() const {
    if (!value_) throw JsonError("no JSON value");
    return *value_;
}

JsonNode JsonNode::operator[](std::string_view name) const {
    const nlohmann::json& j = Value();
    if (!j.is_object())
        throw JsonError("member \"" + std::string(name) + "\" asked of " + KindOf(j));
    auto it = j.find(name);
    if (it == j.end()) throw JsonError("no member \"" + std::string(name) + "\"");
    // The copy shares root_, so a child stays usable after its parent view is gone.
    JsonNode child = *this;
    child.value_ = &*it;
    return child;
}

JsonNode JsonNode::operator[](size_t index) const {
    const nlohmann::json& j = Value();
    if (!j.is_array())
        throw JsonError("element " + std::to_string(index) + " asked of " + KindOf(j));
    if (index >= j.size())
        throw JsonError("element " + std::to_string(index) + " asked of an array of " +
                        std::to_string(j.size()));
    JsonNode child = *this;
    child.value_ = &j[index];
    return child;
}

JsonNode JsonNode::operator[](int index) const {
    // Tested before the cast, which would turn -1 into a huge index.
    if (index < 0) throw JsonError("element " + std::to_string(index) + " asked");
    return (*this)[static_cast<size_t>(index)];
}

size_t JsonNode::Count() const {
    const nlohmann::json& j = Value();
    // The library's size() is 1 for a plain string or number, hence the type test.
    return j.is_array() || j.is_object() ? j.size() : 0;
}

bool JsonNode::IsNull() const {
    return Value().is_null();
}

std::string JsonNode::Text() const {
    const nlohmann::json& j = Value();
    if (j.is_string()) return j.get_ref<const std::string&>();
    // With the replace handler, invalid UTF-8 nested in an array or object becomes a replacement
    // character instead of throwing a library exception.
    if (j.is_null()) return "";
    // Numbers print as their decimal text (integers without a fraction), the rest as JSON.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace engine
