#pragma once
// A named object in the world: a tag, a layer, an active flag, a Transform and its components.
// The World owns it; everything else holds plain pointers. World::Destroy keeps a pointer valid
// until the end of the frame in which it was called. World::DestroyImmediate, and a scene load,
// which destroys the old scene's objects at once, free the object there and then: code that may
// hold an object across either keeps its id() and asks World::Resolve, or listens to
// World::componentDestroyed.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectId.h"

namespace engine {

class Transform;

class GameObject {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Set by World::Destroy, and on every object as its destruction runs.
    bool destroyed() const { return destroyed_; }
    ObjectId id() const { return id_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    int childCount() const;
    GameObject* child(int index) const;
    GameObject* parentObject() const;

private:
    friend class World;
    friend class Transform;
    GameObject() = default;

    // Brings the subtree's components to the state its activity asks for.
    void Activate();
    void Deactivate();
    void RefreshHierarchyActive();
    void WakeComponent(Component* c);

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool dying_ = false;  // its destruction has begun
    bool keepOnLoad_ = false;
    ObjectId id_;
    std::size_t worldSlot_ = 0;
    std::size_t pendingSlot_ = kNoSlot;  // in World::pendingDestroy_
    std::size_t delayedSlot_ = kNoSlot;  // in World::delayedDestroy_
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < childCount(); ++i)
        if (T* t = child(i)->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (int i = 0; i < childCount(); ++i)
        child(i)->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parentObject())
        if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine

// Whoever uses an object uses its transform too.
#include "engine/core/Transform.h"
