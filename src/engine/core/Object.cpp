/*
 * Hands out ids from a shared slot table and resolves them back to live objects. The constructor
 * takes a free slot or adds one, and the destructor frees it for reuse.
 */
#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty so a default id never resolves
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

} // namespace

Object::Object() {
    ObjectTable& t = Table();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    id_ = ObjectId{index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    ObjectTable& t = Table();
    Slot& slot = t.slots[id_.index];
    assert(slot.object == this);
    slot.object = nullptr;
    // Makes old ids fail to resolve: after the first object in slot 5 dies, {5, 1} no longer
    // matches generation 2, even once a new object takes the slot.
    ++slot.generation;
    t.freeSlots.push_back(id_.index);
    --t.live;
}

Object* Object::Lookup(ObjectId id) {
    const ObjectTable& t = Table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() {
    return Table().live;
}

} // namespace engine
