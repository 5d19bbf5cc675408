#pragma once
// A reference to an object that knows whether the object still lives: a slot in a table and the
// generation the slot had when the object took it. A freed slot's generation moves on, so an old
// id finds nothing even after the slot is reused. The world keeps its queues in these ids, and
// code that must hold an object across a DestroyImmediate or a scene load can do the same.
#include <cstdint>
#include <vector>

#include "engine/core/Assert.h"

namespace engine {

struct ObjectId {
    static constexpr std::uint32_t kNone = 0xffffffffu;
    std::uint32_t index = kNone;
    std::uint32_t generation = 0;

    bool none() const { return index == kNone; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

// Slots of plain pointers with a generation each; taking, freeing and looking up are constant
// time, and freed slots are taken again first.
template <class T>
class IdTable {
public:
    ObjectId Add(T* p) {
        std::uint32_t index;
        if (freeHead_ != ObjectId::kNone) {
            index = freeHead_;
            freeHead_ = slots_[index].nextFree;
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        slots_[index].ptr = p;
        return {index, slots_[index].generation};
    }
    void Remove(ObjectId id) {
        FLOORFALL_ASSERT(Get(id) != nullptr, "freeing an id that is not live");
        Slot& s = slots_[id.index];
        s.ptr = nullptr;
        ++s.generation;
        s.nextFree = freeHead_;
        freeHead_ = id.index;
    }
    T* Get(ObjectId id) const {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.ptr : nullptr;
    }
    // Forgets every slot, but keeps the generations so that no old id comes back to life.
    void Clear() {
        freeHead_ = ObjectId::kNone;
        for (std::uint32_t i = static_cast<std::uint32_t>(slots_.size()); i-- > 0;) {
            Slot& s = slots_[i];
            if (s.ptr) ++s.generation;
            s.ptr = nullptr;
            s.nextFree = freeHead_;
            freeHead_ = i;
        }
    }

private:
    struct Slot {
        T* ptr = nullptr;
        std::uint32_t generation = 0;
        std::uint32_t nextFree = ObjectId::kNone;
    };
    std::vector<Slot> slots_;
    std::uint32_t freeHead_ = ObjectId::kNone;
};

}  // namespace engine
