/*
 * Holds the one table of class descriptions and answers lookups by name, by C++ type and along the
 * chain of base classes. Add creates or resets an entry, which the builder in the header then
 * fills. A base must be registered before a class that names it, because the builder looks it up
 * at once and stores null if it finds nothing.
 */
#include "engine/core/ClassRegistry.h"

#include <map>
#include <unordered_map>

namespace engine {
namespace {

// byName owns the descriptions and byType points at them. Each has its own allocation, so those
// pointers and the base links survive later insertions.
struct Registry {
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, ClassInfo*> byType;
};

// Built on first use, so registering during static initialisation works too.
Registry& Classes() {
    static Registry registry;
    return registry;
}

} // namespace

// The search starts at the class itself, so a derived field hides a base field of the same name.
const FieldInfo* ClassInfo::FindField(std::string_view field) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const FieldInfo& f : c->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* ClassInfo::FindOperation(std::string_view operation) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const OperationInfo& op : c->operations)
            if (op.name == operation) return &op;
    return nullptr;
}

bool ClassInfo::IsA(std::string_view className) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c->name == className) return true;
    return false;
}

ClassInfo& ClassRegistry::Add(std::string name, std::type_index type) {
    Registry& r = Classes();
    auto it = r.byName.find(name);
    if (it == r.byName.end()) {
        auto info = std::make_unique<ClassInfo>();
        info->name = name;
        it = r.byName.emplace(std::move(name), std::move(info)).first;
    }
    ClassInfo& info = *it->second;
    // Registering again (a second registration pass) starts the description afresh.
    info.type = type;
    // The ClassInfo object is reused, so base links to it hold, but pointers to its old fields and
    // operations do not.
    info.fields.clear();
    info.operations.clear();
    info.base = nullptr;
    r.byType[type] = &info;
    return info;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) {
    const Registry& r = Classes();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::FindByType(std::type_index type) {
    const Registry& r = Classes();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const OperationInfo* ClassRegistry::FindOperation(const Component& component, std::string_view op) {
    const ClassInfo* info = component.Class();
    return info ? info->FindOperation(op) : nullptr;
}

std::vector<std::string> ClassRegistry::ClassNames() {
    std::vector<std::string> names;
    for (const auto& [name, info] : Classes().byName)
        names.push_back(name);
    return names;
}

} // namespace engine
