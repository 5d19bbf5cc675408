#pragma once
// The world owns every GameObject and its lifetime: it creates objects, wakes them, destroys them
// (deferred to the end of the frame), and runs the per-object parts of the frame (Start, Update,
// routines, deferred destruction). Building objects from templates (engine/assets/Prefabs) and
// loading scenes (engine/assets/SceneManager) stand above it and use its primitives.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectId.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

class World {
public:
    static World& Instance();

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

    // Building a whole tree before any of it wakes, so that the first Awake already sees every
    // child: CreateAsleep makes an object (active or not by itself) under `parent` without waking
    // it, and components added to it meanwhile are not woken either; Wake hangs the tree's root
    // under `parent` (when given) and wakes the tree as one step, as far as activity allows.
    // `parent` of CreateAsleep is another object of the same sleeping tree, or the parent the
    // root is placed under before Wake(root) with no parent of its own.
    GameObject* CreateAsleep(std::string name, bool active, Transform* parent = nullptr);
    GameObject* Wake(GameObject* root, Transform* parent = nullptr);

    // Destruction waits for the end of the frame; until then the object still answers. A second
    // delayed destruction of the same object keeps the earlier time.
    void Destroy(GameObject* go);
    void Destroy(GameObject* go, float delaySeconds);
    void Destroy(Component* c);
    // Destroys at once, and leaves nothing behind in any queue. Not from inside another
    // object's destruction callbacks: there it is a bug (an assertion), and without assertions
    // the object is destroyed at the end of the frame instead.
    void DestroyImmediate(GameObject* go);
    void DestroyImmediate(Component* c);

    // The object an id was taken from, or nullptr once it is destroyed.
    GameObject* Resolve(ObjectId id) const { return objectIds_.Get(id); }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : behaviours_)
            if (c && !c->destroyed() && (includeInactive || c->isActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : behaviours_)
            if (c && !c->destroyed() && (includeInactive || c->isActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    // An active object by name, or by path from a root ("UIRoot/Canvas").
    GameObject* Find(std::string_view nameOrPath) const;

    // Roots marked here survive a scene load (SceneManager::LoadScene).
    void DontDestroyOnLoad(GameObject* go);
    bool IsKeptOnLoad(const GameObject* root) const { return root && root->keepOnLoad_; }

    const std::vector<Transform*>& roots() const { return roots_; }
    int objectCount() const { return static_cast<int>(objects_.size()); }
    RoutineScheduler& routines() { return routines_; }

    // Frame steps, in the order App::Frame calls them.
    void RunStarts();
    void RunUpdates();
    void FlushDestroyed();

    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    // Destroys everything at once, running OnDisable and OnDestroy.
    void Clear();

    // Told after a component's OnDestroy, so that registries holding plain pointers to it (a
    // message bus, say) can let go before the memory is freed. An object's Transform is told
    // too, last, as the object goes.
    Event<Component*> componentDestroyed;

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    GameObject* NewObject(std::string name);
    void Attach(Transform* t, Transform* parent);
    void Register(Component* c);
    void DestroyNow(GameObject* go);
    void DestroyNow(Component* c);
    void Forget(GameObject* go);
    void Forget(Component* c);
    void Unlink(Transform* t);
    template <class F>
    void ForEachLive(F&& f);

    // Every list below knows where each object sits in it (the slots kept on GameObject and
    // Component), so creating, queueing and destroying an object costs the same in a family of
    // ten thousand as in one of ten. The queues hold ids, so an entry outliving its object, which
    // removal should already prevent, finds nothing rather than freed memory.
    std::vector<std::unique_ptr<GameObject>> objects_;
    IdTable<GameObject> objectIds_;
    IdTable<Component> componentIds_;
    std::vector<Transform*> roots_;
    std::vector<Component*> behaviours_;  // creation order; nullptr where destroyed
    std::size_t behaviourHoles_ = 0;
    std::vector<Component*> pendingStart_;  // nullptr where destroyed
    std::vector<ObjectId> pendingDestroy_;
    std::vector<ObjectId> pendingDestroyComponents_;
    struct Delayed {
        ObjectId id;
        float at;
    };
    std::vector<Delayed> delayedDestroy_;
    int teardownDepth_ = 0;  // destruction callbacks running
    bool flushing_ = false;
    bool updating_ = false;
    RoutineScheduler routines_;
};

}  // namespace engine
