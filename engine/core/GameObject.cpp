/*
 * Keeps each component's callbacks in step with whether its object is active in the hierarchy.
 * SetActive changes the object's own flag, RefreshHierarchyActive combines it with the parent's
 * state, and Activate or Deactivate carries a real change through the components first and then
 * the children. Since callbacks may call back into this code, state flags are set before each
 * callback and the loops recheck them.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::~GameObject() = default;

int GameObject::childCount() const {
    return transform_->childCount();
}

GameObject* GameObject::child(int index) const {
    Transform* t = transform_->GetChild(index);
    return t ? t->gameObject() : nullptr;
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The back pointer must be set before Register and WakeComponent, as Awake may already ask for
    // its object. On an inactive object Awake waits for Activate.
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    World::Instance().Register(c);
    if (activeInHierarchy_ && !destroyed_) WakeComponent(c);
    return c;
}

void GameObject::WakeComponent(Component* c) {
    if (c->destroyed_) return;
    if (!c->awoken_) {
        // Marked first, so that a nested activation during Awake doesn't run it again.
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have deactivated the object or disabled the component.
    if (c->enabled_ && !c->live_ && activeInHierarchy_) {
        c->live_ = true;
        c->OnEnable();
    }
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshHierarchyActive();
}

void GameObject::RefreshHierarchyActive() {
    GameObject* p = parentObject();
    bool should = activeSelf_ && (!p || p->activeInHierarchy_);
    // Under an inactive parent, SetActive(true) stops here: only activeSelf_ changes, and the
    // parent's Activate picks the child up later.
    if (should == activeInHierarchy_) return;
    if (should)
        Activate();
    else
        Deactivate();
}

void GameObject::Activate() {
    activeInHierarchy_ = true;
    // Callbacks may change the object under us: index loops, and stop when it is switched off.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
        WakeComponent(components_[i].get());
    for (int i = 0; i < childCount() && activeInHierarchy_; ++i) {
        GameObject* c = child(i);
        // A child switched off by itself stays off with its whole subtree; one that a callback has
        // already activated is skipped.
        if (c->activeSelf_ && !c->activeInHierarchy_) c->Activate();
    }
}

void GameObject::Deactivate() {
    activeInHierarchy_ = false;
    for (size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        // Runs for disabled components too, and before OnDisable, so routines already running are
        // stopped by the time that callback runs.
        World::Instance().routines().StopAll(c);
        if (c->live_) {
            c->live_ = false;
            c->OnDisable();
        }
    }
    for (int i = 0; i < childCount() && !activeInHierarchy_; ++i) {
        GameObject* c = child(i);
        if (c->activeInHierarchy_) c->Deactivate();
    }
}

}  // namespace engine
