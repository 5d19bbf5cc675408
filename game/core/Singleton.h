#pragma once
// The base of every plain manager: made on first use, alive until the run ends (or until
// ResetRuntime, which lets a test start the game again).
#include <memory>

#include "engine/core/Reset.h"

namespace game {

class ISingleton {
public:
    virtual ~ISingleton() = default;
};

template <class T>
class Singleton : public ISingleton {
public:
    // Never null.
    static T* Instance() {
        std::unique_ptr<T>& slot = Slot();
        if (!slot) slot.reset(new T());
        return slot.get();
    }
    // Whether the instance exists yet, without making it.
    static bool HasInstance() { return Slot() != nullptr; }

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> instance;
        static engine::ResetHook hook([] { instance.reset(); });
        return instance;
    }
};

}  // namespace game
