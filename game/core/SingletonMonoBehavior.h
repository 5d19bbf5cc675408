#pragma once
// The base of every manager that is a scene component: found among the world's objects, or made
// on an object named after the type. A second one destroys itself when it wakes.
//
// A subclass that overrides Awake calls SingletonMonoBehavior<T>::Awake() first.
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/World.h"
#include "game/core/TypeName.h"

namespace game {

template <class T>
class SingletonMonoBehavior : public engine::Component {
public:
    // Never null.
    static T* Instance() {
        T*& inst = Slot();
        if (!inst) inst = engine::World::Instance().FindObjectOfType<T>();
        if (!inst) {
            // AddComponent wakes the component, and its Awake takes the slot.
            engine::GameObject* go = engine::World::Instance().CreateGameObject(ShortTypeName<T>());
            T* made = go->AddComponent<T>();
            inst = made;
        }
        return inst;
    }
    static bool HasInstance() { return Slot() != nullptr; }

    void Awake() override {
        T*& inst = Slot();
        if (!inst) inst = engine::World::Instance().FindObjectOfType<T>();
        if (!inst) inst = static_cast<T*>(this);
        if (inst != this) {
            // Disabled at once, so the doomed one never starts or updates before it goes at
            // the end of the frame.
            SetEnabled(false);
            engine::World::Instance().Destroy(gameObject());
            // The text is kept word for word, misspelling included: log readers and tests
            // search for it.
            engine::Log::Warning("has instance destory " + ShortTypeName<T>());
        }
    }
    void OnDestroy() override {
        // The slot must not point at a dead component; the next read finds or makes a new one.
        if (Slot() == this) Slot() = nullptr;
    }

private:
    static T*& Slot() {
        static T* instance = nullptr;
        static engine::ResetHook hook([] { instance = nullptr; });
        return instance;
    }
};

}  // namespace game
