/*
 * Holds the checks that the field codecs share, and reads and fires actions. Bad content leaves
 * through LoadContext::Fail, which throws, so the code after a check can rely on it. Reading an
 * Action turns its text into a component, an operation and a number once, at load time; Fire then
 * only needs those three and does no lookup by name.
 */
#include "engine/core/FieldCodec.h"

#include "engine/core/Action.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace engine {
namespace codec {

std::string TypeName(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "an integer";
    case nlohmann::json::value_t::number_float:
        return "a number";
    case nlohmann::json::value_t::string:
        return "a text";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::object:
        return "an object";
    // Reached by the library's remaining kinds, binary and discarded values.
    default:
        return "a value";
    }
}

void WrongType(const nlohmann::json& j, const char* expected, LoadContext& ctx) {
    ctx.Fail(std::string("expected ") + expected + ", got " + TypeName(j));
}

float Number(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number()) WrongType(j, "a number", ctx);
    // Read as double first so the range can be tested before narrowing: 1e39 fails, since a float
    // ends near 3.4e38. The test is written as a negated "<=" so that NaN, which fails every such
    // comparison, is refused too.
    const double value = j.get<double>();
    // A double beyond the float range has no float value (the conversion is undefined).
    if (!(std::abs(value) <= std::numeric_limits<float>::max()))
        ctx.Fail("number out of range: " + j.dump());
    return static_cast<float>(value);
}

// Returns the first match in component order and never returns without one. A component without
// class info is passed over, so callers may use Class() on the result unchecked.
Component* FindComponent(GameObject& object, const std::string& type, LoadContext& ctx) {
    for (const auto& c : object.components()) {
        const ClassInfo* info = c->Class();
        if (info && info->IsA(type)) return c.get();
    }
    ctx.Fail("object \"" + object.name() + "\" has no component " + type);
}

} // namespace codec

// Returns false, calling nothing, when the target is gone or no operation was set. Read has
// already made sure that an argument was given exactly when callWith needs it.
bool Action::Fire() const {
    Component* c = target.Get();
    if (!c || !operation) return false;
    if (operation->callWith)
        operation->callWith(*c, argument);
    else
        operation->call(*c);
    return true;
}

void FieldCodec<Action>::Read(const nlohmann::json& j, Action& out, LoadContext& ctx) {
    if (!j.is_string()) codec::WrongType(j, "an action \"@path#Class.Operation\"", ctx);
    const std::string text = j.get<std::string>();
    // The first '#' and the last '.' are the separators, so dots in the path do no harm. In
    // "@../Door#Lift.Open(3)" they sit at 8 and 13, giving the class "Lift" (4 characters) and
    // "Open(3)".
    const size_t hash = text.find('#');
    const size_t dot = text.rfind('.');
    if (hash == std::string::npos || dot == std::string::npos || dot < hash)
        ctx.Fail("an action is written \"@path#Class.Operation\", got \"" + text + "\"");
    const std::string className = text.substr(hash + 1, dot - hash - 1);
    std::string opName = text.substr(dot + 1);
    // "Operation(N)": the whole number the operation is called with.
    std::optional<int> argument;
    if (const size_t open = opName.find('('); open != std::string::npos) {
        // For "Open(3)", open is 4 and the size 7, so one character is taken from 5. For "Open("
        // the length wraps round, but the start is the end of the text, so digits is empty and
        // refused below.
        const std::string digits = opName.substr(open + 1, opName.size() - open - 2);
        int value = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Comparing end with the end of the digits refuses trailing characters such as "3x"; ec
        // reports a number too big for an int.
        if (opName.back() != ')' || digits.empty() || ec != std::errc() ||
            end != digits.data() + digits.size())
            ctx.Fail("an action's argument is one whole number, \"Operation(3)\", got \"" + text +
                     "\"");
        argument = value;
        opName.resize(open);
    }
    GameObject& object = ctx.ResolveObject(text.substr(0, hash));
    Component* c = codec::FindComponent(object, className, ctx);
    const OperationInfo* op = c->Class()->FindOperation(opName);
    if (!op) ctx.Fail("class " + className + " has no operation \"" + opName + "\"");
    if (op->callWith && !argument)
        ctx.Fail("operation " + className + "." + opName + " takes a whole number: \"" + opName +
                 "(N)\"");
    if (!op->callWith && argument)
        ctx.Fail("operation " + className + "." + opName + " takes no argument");
    // Written only after all checks, so a failed read leaves the old action whole. The action
    // keeps a pointer to the operation, whose class info must therefore outlive it.
    out.target = c;
    out.operation = op;
    out.argument = argument.value_or(0);
}

} // namespace engine
