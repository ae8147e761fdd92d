// FieldCodec: how editor field values are read from scene-file JSON, for the basic types:
// booleans, numbers, texts, vectors (arrays of 2 to 4 numbers), rotations (Euler degrees),
// colours, arrays, object references ("@path") and component references ("@path#Type").
// Modules add codecs for their asset types (clips, sprites, templates, animation controllers).
// Depends on: ClassRegistry, LoadContext, GLM, nlohmann-json.
#pragma once

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

namespace codec {
// Gives the wording used after "got" in WrongType's message.
std::string TypeName(const nlohmann::json& j);
// Always throws, which is why readers carry on after their type check without an else or a return.
[[noreturn]] void WrongType(const nlohmann::json& j, const char* expected, LoadContext& ctx);
// Accepts integers as well as fractions and fails when the value does not fit a float.
float Number(const nlohmann::json& j, LoadContext& ctx);
// The length must match exactly: a three-part vector refuses both [1, 2] and [1, 2, 3, 4].
template <int N> glm::vec<N, float> Vector(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != static_cast<size_t>(N)) {
        const std::string expected = "an array of " + std::to_string(N) + " numbers";
        WrongType(j, expected.c_str(), ctx);
    }
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) {
        // Adds the index to the error path for this element only, so a bad second number under
        // "/size" is reported at "/size/1".
        PathScope at(ctx, static_cast<size_t>(i));
        v[i] = Number(j[static_cast<size_t>(i)], ctx);
    }
    return v;
}
// The component of class `type` (or, when empty, the first that is a T) on `object`.
Component* FindComponent(GameObject& object, const std::string& type, LoadContext& ctx);
} // namespace codec

template <> struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& out, LoadContext& ctx) {
        if (!j.is_boolean()) codec::WrongType(j, "a boolean", ctx);
        out = j.get<bool>();
    }
};

// Takes only numbers written as integers: 3 is read, while 3.0 is a floating-point value in JSON
// and is refused.
template <> struct FieldCodec<int> {
    static void Read(const nlohmann::json& j, int& out, LoadContext& ctx) {
        if (!j.is_number_integer()) codec::WrongType(j, "an integer", ctx);
        // Held in a wider type so the limits can be tested before narrowing; 2147483648, one above
        // the largest 32-bit int, fails instead of wrapping.
        const auto v = j.get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            ctx.Fail("integer out of range: " + j.dump());
        out = static_cast<int>(v);
    }
};

template <> struct FieldCodec<float> {
    static void Read(const nlohmann::json& j, float& out, LoadContext& ctx) {
        out = codec::Number(j, ctx);
    }
};

// Needs no range check, as the library already stores fractions as double.
template <> struct FieldCodec<double> {
    static void Read(const nlohmann::json& j, double& out, LoadContext& ctx) {
        if (!j.is_number()) codec::WrongType(j, "a number", ctx);
        out = j.get<double>();
    }
};

template <> struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
        if (!j.is_string()) codec::WrongType(j, "a text", ctx);
        out = j.get<std::string>();
    }
};

// One codec serves each vector length; the field's own type supplies N.
template <int N> struct FieldCodec<glm::vec<N, float>> {
    static void Read(const nlohmann::json& j, glm::vec<N, float>& out, LoadContext& ctx) {
        out = codec::Vector<N>(j, ctx);
    }
};

// Rotations are written as Euler angles in degrees: [x, y, z].
template <> struct FieldCodec<glm::quat> {
    static void Read(const nlohmann::json& j, glm::quat& out, LoadContext& ctx) {
        out = Transform::FromEuler(codec::Vector<3>(j, ctx));
    }
};

// Elements go through the codec of T, so nested arrays work and each level adds its own index to
// the error path. T must be default-constructible.
template <class T> struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) codec::WrongType(j, "an array", ctx);
        // The file's list replaces the field's earlier contents rather than extending them. If an
        // element fails, the ones read before it stay in out.
        out.clear();
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope at(ctx, i);
            T value{};
            FieldCodec<T>::Read(j[i], value, ctx);
            out.push_back(std::move(value));
        }
    }
};

// JSON null clears the reference. A text must resolve to an existing object, and one with a type
// after '#' is refused by ResolveObject.
template <> struct FieldCodec<Ref<GameObject>> {
    static void Read(const nlohmann::json& j, Ref<GameObject>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = {};
            return;
        }
        if (!j.is_string()) codec::WrongType(j, "an object reference \"@path\"", ctx);
        out = &ctx.ResolveObject(j.get<std::string>());
    }
};

// Chosen only when T derives from Component; Ref<GameObject> has its own codec above. Null clears
// the reference, as it does there.
template <class T> struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = {};
            return;
        }
        if (!j.is_string()) codec::WrongType(j, "a component reference \"@path#Type\"", ctx);
        std::string type;
        GameObject& object = ctx.ResolveReference(j.get<std::string>(), &type);
        // Without a type, the field's own type picks the component, which may give null. With one,
        // the lookup goes by class name and fails by itself when nothing matches.
        Component* c =
            type.empty() ? object.GetComponent<T>() : codec::FindComponent(object, type, ctx);
        // A component found by name can still be of a class the field cannot hold. The cast gives
        // null for that and for a null c, so one check covers both.
        T* typed = dynamic_cast<T*>(c);
        if (!typed)
            ctx.Fail("\"" + j.get<std::string>() + "\" has no component of the field's type");
        out = typed;
    }
};

} // namespace engine
