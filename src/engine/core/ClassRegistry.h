// ClassRegistry: every class a scene file can name registers itself once, with its editor
// fields (typed; each type has a FieldCodec that reads it from JSON) and its named operations.
// The scene loader, button press actions and delayed calls by name all go through here.
//
//   ClassRegistry::Register<GameOver>("GameOver")
//       .Field("levelfinishSound", &GameOver::levelfinishSound)
//       .Operation("OnClickReplay", &GameOver::OnClickReplay);
//
// Depends on: Component, LoadContext, nlohmann-json.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/LoadContext.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

// Reads a field of type T from its JSON value; specialised per type (FieldCodec.h and the
// modules' headers). Throws LoadError through ctx.Fail on bad data.
template <class T, class Enable = void> struct FieldCodec;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
};

struct OperationInfo {
    std::string name;
    std::function<void(Component&)> call;
    // Operations that take one whole number (a level button's own level) are bound with it
    // written after the name, "Operation(3)"; for them `call` is empty.
    std::function<void(Component&, int)> callWith;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create; // null for abstract bases
    const ClassInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view operation) const;
    // This class or one it derives from has the name.
    bool IsA(std::string_view className) const;
};

template <class T> class ClassBuilder;

class ClassRegistry {
public:
    template <class T> static ClassBuilder<T> Register(std::string name);
    // Makes `T` an abstract base whose fields derived classes inherit (no "type" of its own).
    template <class T> static ClassBuilder<T> RegisterBase(std::string name);

    static const ClassInfo* Find(std::string_view name);
    static const ClassInfo* FindByType(std::type_index type);
    static const OperationInfo* FindOperation(const Component& component, std::string_view op);
    static std::vector<std::string> ClassNames();

private:
    static ClassInfo& Add(std::string name, std::type_index type);
};

template <class T> class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class B> ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base = ClassRegistry::FindByType(typeid(B));
        return *this;
    }

    template <class M, class C> ClassBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back(FieldInfo{
            std::move(name), [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
            }});
        return *this;
    }

    // A field whose value is applied through a setter (widgets that re-lay out, and so on).
    template <class M> ClassBuilder& Property(std::string name, void (T::*setter)(M)) {
        using V = std::remove_cvref_t<M>;
        info_.fields.push_back(FieldInfo{
            std::move(name), [setter](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                V value{};
                FieldCodec<V>::Read(j, value, ctx);
                (static_cast<T&>(c).*setter)(value);
            }});
        return *this;
    }

    template <class C> ClassBuilder& Operation(std::string name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back(
            OperationInfo{std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }, {}});
        return *this;
    }

    template <class C> ClassBuilder& Operation(std::string name, void (C::*fn)(int)) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back(OperationInfo{
            std::move(name), {}, [fn](Component& c, int n) { (static_cast<T&>(c).*fn)(n); }});
        return *this;
    }

private:
    ClassInfo& info_;
};

template <class T> ClassBuilder<T> ClassRegistry::Register(std::string name) {
    ClassInfo& info = Add(std::move(name), typeid(T));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = [] {
            auto component = std::make_unique<T>();
            MarkHooks(*component);
            return std::unique_ptr<Component>(std::move(component));
        };
    return ClassBuilder<T>(info);
}

template <class T> ClassBuilder<T> ClassRegistry::RegisterBase(std::string name) {
    ClassInfo& info = Add(std::move(name), typeid(T));
    info.create = nullptr;
    return ClassBuilder<T>(info);
}

} // namespace engine
