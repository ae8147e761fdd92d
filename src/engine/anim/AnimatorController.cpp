/*
 * Reads an animator controller from JSON into immutable data that animators share. The reading
 * order is fixed, whatever the order in the file: parameters, then states, then the default state
 * and the transitions, because the later parts name the earlier ones. Names are resolved to
 * indices while reading, so an unknown name fails at load and the running animator can index
 * without checks. A path goes through Load, which keeps the file name, and an inline object
 * through Parse.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/assets/SceneLoader.h"

#include <map>

namespace engine {
namespace {

// Reserved as a source of transitions; ReadState refuses it as a state name, so "from" stays
// unambiguous.
constexpr const char* kAny = "any";

// Lists the known states for the error message, as in "Idle, Shoot", so that a misspelt name is
// easy to spot.
std::string StateList(const AnimatorControllerData& c) {
    std::string out;
    for (const AnimatorState& s : c.states)
        out += (out.empty() ? "" : ", ") + s.name;
    return out;
}

// Usable only once all states are read: a state missing from `c` is an error here, even if it
// comes later in the file.
int ReadStateName(const nlohmann::json& j, const AnimatorControllerData& c, LoadContext& ctx) {
    std::string name;
    FieldCodec<std::string>::Read(j, name, ctx);
    const int index = c.FindState(name);
    if (index < 0) ctx.Fail("no state named \"" + name + "\" (states: " + StateList(c) + ")");
    return index;
}

void ReadParameters(const nlohmann::json& j, AnimatorControllerData& c, LoadContext& ctx) {
    if (!j.is_object())
        codec::WrongType(j, "an object of boolean parameters and their defaults", ctx);
    for (const auto& [name, value] : j.items()) {
        PathScope at(ctx, name);
        if (name.empty()) ctx.Fail("a parameter needs a name");
        AnimatorParameter p{name, false};
        FieldCodec<bool>::Read(value, p.defaultValue, ctx);
        // The position in this list is the parameter's index. Conditions store it, and an Animator
        // keeps its current values in the same order.
        c.parameters.push_back(std::move(p));
    }
}

// Here `c` holds just the states read before this one, which is enough to find duplicates: the
// second of two equal names fails.
AnimatorState ReadState(const nlohmann::json& j, const AnimatorControllerData& c,
                        LoadContext& ctx) {
    if (!j.is_object()) codec::WrongType(j, "a state object", ctx);
    AnimatorState state;
    bool named = false;
    for (const auto& [key, value] : j.items()) {
        PathScope at(ctx, key);
        if (key == "name") {
            FieldCodec<std::string>::Read(value, state.name, ctx);
            if (state.name.empty() || state.name == kAny)
                ctx.Fail("a state needs a name other than \"\" and \"any\"");
            if (c.FindState(state.name) >= 0)
                ctx.Fail("a second state named \"" + state.name + "\"");
            named = true;
        } else if (key == "clip") {
            FieldCodec<AnimationClip>::Read(value, state.clip, ctx);
        } else if (key == "speed") {
            // No range is checked: the animator multiplies its time step by this, so 2 plays twice
            // as fast and 0 stands still.
            state.speed = codec::Number(value, ctx);
        } else {
            ctx.Fail("unknown member \"" + key + "\" of a state");
        }
    }
    // The flag is needed because a missing member never enters the loop, where an empty name is
    // refused.
    if (!named) ctx.Fail("a state needs its \"name\"");
    return state;
}

void ReadConditions(const nlohmann::json& j, const AnimatorControllerData& c, AnimatorTransition& t,
                    LoadContext& ctx) {
    if (!j.is_array()) codec::WrongType(j, "an array of [parameter, value] conditions", ctx);
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope at(ctx, i);
        const nlohmann::json& cond = j[i];
        // All three tests come before the element accesses below: cond[0] and cond[1] need an
        // array of two, and get<std::string> throws the JSON library's own error on another type,
        // without this context's path.
        if (!cond.is_array() || cond.size() != 2 || !cond[0].is_string())
            codec::WrongType(cond, "a condition [\"parameter\", true or false]", ctx);
        AnimatorCondition condition;
        {
            // The inner scope ends before the value is read, so an error in the value is reported
            // under index 1 alone and not below index 0.
            PathScope name(ctx, size_t{0});
            condition.parameter = c.FindParameter(cond[0].get<std::string>());
            if (condition.parameter < 0)
                ctx.Fail("no parameter named \"" + cond[0].get<std::string>() + "\"");
        }
        PathScope value(ctx, size_t{1});
        FieldCodec<bool>::Read(cond[1], condition.value, ctx);
        t.conditions.push_back(condition);
    }
}

AnimatorTransition ReadTransition(const nlohmann::json& j, const AnimatorControllerData& c,
                                  LoadContext& ctx) {
    if (!j.is_object()) codec::WrongType(j, "a transition object", ctx);
    AnimatorTransition t;
    bool haveFrom = false, haveTo = false;
    for (const auto& [key, value] : j.items()) {
        PathScope at(ctx, key);
        if (key == "from") {
            // Tested before the state lookup, which would fail on "any" as no state can have that
            // name. For the same reason "any" is refused as a target.
            if (value.is_string() && value.get<std::string>() == kAny)
                t.from = AnimatorTransition::kAnyState;
            else
                t.from = ReadStateName(value, c, ctx);
            haveFrom = true;
        } else if (key == "to") {
            t.to = ReadStateName(value, c, ctx);
            haveTo = true;
        } else if (key == "conditions") {
            ReadConditions(value, c, t, ctx);
        } else if (key == "exit_time") {
            const float exit = codec::Number(value, ctx);
            // There is no upper limit: 0.5 is half of the clip, and 2 waits for two full lengths.
            // Without this member exitTime stays unset, and the animator does not wait at all.
            if (exit < 0.0f)
                ctx.Fail("an exit time is a fraction of the clip, 0 or more; got " + value.dump());
            t.exitTime = exit;
        } else {
            ctx.Fail("unknown member \"" + key + "\" of a transition");
        }
    }
    // Both ends are required. A forgotten "from" is reported instead of quietly falling back to
    // whatever the struct starts with.
    if (!haveFrom) ctx.Fail("a transition needs \"from\" (a state name or \"any\")");
    if (!haveTo) ctx.Fail("a transition needs \"to\" (a state name)");
    return t;
}

AnimatorControllerData ReadController(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) codec::WrongType(j, "a controller object", ctx);
    // Unknown members are looked for first, so a misspelt "transitions" is an error and not a
    // controller that silently never changes state.
    for (const auto& [key, value] : j.items())
        if (key != "parameters" && key != "states" && key != "default_state" &&
            key != "transitions") {
            PathScope at(ctx, key);
            ctx.Fail("unknown member \"" + key + "\" of a controller");
        }
    AnimatorControllerData c;
    if (auto it = j.find("parameters"); it != j.end()) {
        PathScope at(ctx, "parameters");
        ReadParameters(*it, c, ctx);
    }
    {
        PathScope at(ctx, "states");
        auto it = j.find("states");
        // At least one state is demanded, since the animator enters the default state as soon as
        // the controller is set. A missing array and an empty one get the same message.
        if (it == j.end() || !it->is_array() || it->empty())
            ctx.Fail("a controller needs a non-empty \"states\" array");
        for (size_t i = 0; i < it->size(); ++i) {
            PathScope state(ctx, i);
            // Appended one by one, so that the next ReadState sees this one, and in file order, so
            // that a state's index is its place in the array.
            c.states.push_back(ReadState((*it)[i], c, ctx));
        }
    }
    if (auto it = j.find("default_state"); it != j.end()) {
        PathScope at(ctx, "default_state");
        c.defaultState = ReadStateName(*it, c, ctx);
    }
    if (auto it = j.find("transitions"); it != j.end()) {
        PathScope at(ctx, "transitions");
        if (!it->is_array()) codec::WrongType(*it, "an array of transitions", ctx);
        for (size_t i = 0; i < it->size(); ++i) {
            PathScope transition(ctx, i);
            c.transitions.push_back(ReadTransition((*it)[i], c, ctx));
        }
    }
    return c;
}

} // namespace

// Returns the index, or -1 when there is none. The comparison is exact, so upper and lower case
// matter.
int AnimatorControllerData::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Also called at run time by Animator, for which -1 means a name to report and not an error. A
// linear search over the parameters, made on each lookup by name.
int AnimatorControllerData::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& AnimatorController::file() const {
    // Static, so the returned reference stays valid when there is no data.
    static const std::string none;
    return data_ ? data_->file : none;
}

AnimatorController AnimatorController::Parse(const nlohmann::json& j, LoadContext& ctx) {
    AnimatorController c;
    c.data_ = std::make_shared<const AnimatorControllerData>(ReadController(j, ctx));
    return c;
}

AnimatorController AnimatorController::Load(const std::string& relativePath) {
    return SceneLoader::LoadOnce<AnimatorController>(
        relativePath, [&](const nlohmann::json& j, LoadContext& ctx) {
            AnimatorControllerData data = ReadController(j, ctx);
            // Set before the data becomes const. A controller made by Parse has no file name.
            data.file = relativePath;
            AnimatorController c;
            c.data_ = std::make_shared<const AnimatorControllerData>(std::move(data));
            return c;
        });
}

void FieldCodec<AnimatorController>::Read(const nlohmann::json& j, AnimatorController& out,
                                          LoadContext& ctx) {
    if (j.is_null()) {
        // Null clears the field. Given such a controller, an Animator has no state and its
        // Evaluate does nothing.
        out = AnimatorController();
    } else if (j.is_string()) {
        const std::string path = j.get<std::string>();
        ctx.AssetPath(path);
        try {
            out = AnimatorController::Load(path);
        } catch (const LoadError& e) {
            // The caught message is passed on through this context, which adds where the
            // controller was referred to.
            ctx.Fail(std::string("controller ") + e.what());
        }
    } else {
        out = AnimatorController::Parse(j, ctx);
    }
}

} // namespace engine
