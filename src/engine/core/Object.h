// Object: the base of everything the engine owns and hands out (scene objects, components),
// with generational ids so that a handle held across frames can tell whether its object is gone.
// Depends on: nothing.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct ObjectId {
    uint32_t index = 0;      // slot in the object table; 0 is never used
    uint32_t generation = 0; // bumped each time the slot is reused
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    // The live object with this id, or null once it was removed.
    static Object* Lookup(ObjectId id);
    // Number of live objects (for leak checks in tests and benchmarks).
    static size_t LiveCount();

private:
    ObjectId id_;
};

// A handle to an engine object that may be removed while the handle is held.
// `Get()` is null once the object is gone; the handle itself never dangles.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* object) : id_(object ? object->Id() : ObjectId{}) {}
    T* Get() const { return static_cast<T*>(Object::Lookup(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // "Refers to an instance that still exists."
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }
    ObjectId Id() const { return id_; }
    bool operator==(const Ref& other) const { return id_ == other.id_; }

private:
    ObjectId id_;
};

} // namespace engine
