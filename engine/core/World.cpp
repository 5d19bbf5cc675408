#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

World& World::Instance() {
    static World world;
    return world;
}

// Makes a sleeping root that has just a Transform. The Transform must stay component 0: DestroyNow
// removes components from index 1 up and lets this one go with the object.
GameObject* World::NewObject(std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->name = std::move(name);
    go->worldSlot_ = objects_.size();
    go->id_ = objectIds_.Add(go);
    objects_.push_back(std::move(owned));
    auto t = std::make_unique<Transform>();
    // The Transform gets its id here rather than through Register, so it is put in neither the
    // update list nor the start queue.
    t->gameObject_ = go;
    t->updates_ = false;
    t->id_ = componentIds_.Add(t.get());
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    roots_.push_back(go->transform_);
    return go;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    GameObject* go = NewObject(std::move(name));
    go->activeSelf_ = true;
    return Wake(go, parent);
}

GameObject* World::CreateAsleep(std::string name, bool active, Transform* parent) {
    GameObject* go = NewObject(std::move(name));
    go->activeSelf_ = active;
    Attach(go->transform_, parent);
    return go;
}

// Hangs a freshly built tree under its parent and wakes it, as one step, so the Awake of the
// first object already sees every child.
GameObject* World::Wake(GameObject* go, Transform* parent) {
    if (!go) return nullptr;
    Attach(go->transform_, parent);
    Transform* p = go->transform_->parent_;
    bool parentActive = !p || p->gameObject()->activeInHierarchy();
    if (go->activeSelf_ && parentActive && !go->activeInHierarchy_) go->Activate();
    return go;
}

// A component with updates_ off gets an id and nothing more, so RunStarts, RunUpdates and the
// application messages pass it by. Each slot is the list's size before the push, which is the
// index the entry lands on.
void World::Register(Component* c) {
    c->id_ = componentIds_.Add(c);
    if (!c->updates_) return;
    c->updateSlot_ = behaviours_.size();
    behaviours_.push_back(c);
    c->startSlot_ = pendingStart_.size();
    pendingStart_.push_back(c);
}

namespace {

// A transform just made, or going with its family (last child first), sits at the end of its list,
// so the search runs from there. Clear takes roots from the front, in creation order.
void EraseFromBack(std::vector<Transform*>& list, Transform* t) {
    if (!list.empty() && list.front() == t) {
        list.erase(list.begin());
        return;
    }
    auto it = std::find(list.rbegin(), list.rend(), t);
    FLOORFALL_ASSERT(it != list.rend(), "a transform missing from its parent's children");
    // A reverse iterator's base points one past its element, so step once more before converting.
    // In [A, B, C] with t = B, next(it) refers to A and its base is B.
    if (it != list.rend()) list.erase(std::next(it).base());
}

}  // namespace

// Links a transform that is not yet awake under a parent without waking anything; Wake does
// that once the whole tree is built and placed.
void World::Attach(Transform* t, Transform* parent) {
    if (!parent) return;
    EraseFromBack(roots_, t);
    t->parent_ = parent;
    ++Transform::hierarchyGeneration_;
    parent->children_.push_back(t);
    t->MarkStale();
}

// Marks this object alone; its components and children are not marked, so they keep getting Update
// until the flush. The mark also makes a second call do nothing.
void World::Destroy(GameObject* go) {
    if (!go || go->destroyed_) return;
    go->destroyed_ = true;
    go->pendingSlot_ = pendingDestroy_.size();
    pendingDestroy_.push_back(go->id_);
}

void World::Destroy(GameObject* go, float delaySeconds) {
    if (!go) return;
    if (delaySeconds <= 0) {
        Destroy(go);
        return;
    }
    if (go->destroyed_) return;
    float at = Time::time() + delaySeconds;
    if (go->delayedSlot_ != kNoSlot) {
        Delayed& d = delayedDestroy_[go->delayedSlot_];
        // Called at time 10 with 5 seconds and again at 11 with 2, the object goes at 13, not 15.
        // One entry per object keeps delayedSlot_ unambiguous.
        d.at = std::min(d.at, at);
        return;
    }
    go->delayedSlot_ = delayedDestroy_.size();
    delayedDestroy_.push_back({go->id_, at});
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead");
        return;
    }
    c->destroyed_ = true;
    c->pendingSlot_ = pendingDestroyComponents_.size();
    pendingDestroyComponents_.push_back(c->id_);
}

// Tearing an object down while another's destruction callbacks run could free what that
// destruction still walks (its parent, its own components), so it waits for the flush.
void World::DestroyImmediate(GameObject* go) {
    // Tests dying_, not destroyed_, so an object already queued by Destroy can still be taken down
    // now; Forget then blanks its queue entry.
    if (!go || go->dying_) return;
    FLOORFALL_ASSERT(teardownDepth_ == 0,
                     "DestroyImmediate from inside a destruction callback; use Destroy");
    if (teardownDepth_ > 0) {
        Destroy(go);
        return;
    }
    DestroyNow(go);
}

void World::DestroyImmediate(Component* c) {
    if (!c || c->dying_ || dynamic_cast<Transform*>(c)) return;
    FLOORFALL_ASSERT(teardownDepth_ == 0,
                     "DestroyImmediate from inside a destruction callback; use Destroy");
    if (teardownDepth_ > 0) {
        Destroy(c);
        return;
    }
    DestroyNow(c);
}

// Takes an object out of every queue it waits in, so nothing refers to it once it is freed.
void World::Forget(GameObject* go) {
    // Blanked rather than erased: erasing would shift the later entries and put their stored slots
    // wrong.
    if (go->pendingSlot_ != kNoSlot) {
        pendingDestroy_[go->pendingSlot_] = ObjectId{};
        go->pendingSlot_ = kNoSlot;
    }
    if (go->delayedSlot_ != kNoSlot) {
        delayedDestroy_[go->delayedSlot_].id = ObjectId{};
        go->delayedSlot_ = kNoSlot;
    }
}

void World::Forget(Component* c) {
    if (c->pendingSlot_ != kNoSlot) {
        pendingDestroyComponents_[c->pendingSlot_] = ObjectId{};
        c->pendingSlot_ = kNoSlot;
    }
    if (c->startSlot_ != kNoSlot) {
        pendingStart_[c->startSlot_] = nullptr;
        c->startSlot_ = kNoSlot;
    }
    if (c->updateSlot_ != kNoSlot) {
        FLOORFALL_ASSERT(behaviours_[c->updateSlot_] == c, "update list out of step");
        // An Update may destroy components while RunUpdates is walking this list, so the entry
        // becomes a hole and the indices hold. FlushDestroyed closes the holes later.
        behaviours_[c->updateSlot_] = nullptr;
        c->updateSlot_ = kNoSlot;
        ++behaviourHoles_;
    }
}

// The order matters: leave the queues, stop routines, OnDisable if live, OnDestroy if it ever
// awoke, tell the listeners, and free the memory last, so callbacks and listeners still get a
// valid pointer.
void World::DestroyNow(Component* c) {
    if (c->dying_) return;
    GameObject* go = c->gameObject_;
    auto& list = go->components_;
    auto find = [&list, c] {
        return std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    };
    if (find() == list.end()) return;
    c->dying_ = true;
    c->destroyed_ = true;
    Forget(c);
    // While this is above zero, DestroyImmediate called from a callback queues its target instead
    // of tearing it down.
    ++teardownDepth_;
    routines_.StopAll(c);
    if (c->live_) {
        // Cleared before the call so OnDisable can't run twice for the same component.
        c->live_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    componentDestroyed.Invoke(c);
    --teardownDepth_;
    // The id has to go before the erase below, which frees the component along with its id_.
    componentIds_.Remove(c->id_);
    // Callbacks may have added components: find the slot again before erasing.
    list.erase(find());
}

void World::Unlink(Transform* t) {
    EraseFromBack(t->Siblings(), t);
    t->parent_ = nullptr;
    ++Transform::hierarchyGeneration_;
}

// Takes the children down first, then disables all live components, removes them one by one, and
// lastly drops the Transform and the object itself.
void World::DestroyNow(GameObject* go) {
    if (go->dying_) return;
    go->dying_ = true;
    go->destroyed_ = true;
    Forget(go);
    ++teardownDepth_;
    // Children first, deepest first, so nothing outlives its parent. A child already dying would
    // be a teardown that reached its own ancestor, which DestroyImmediate never lets happen.
    auto destroyChildren = [this, go] {
        // The count is read again each round because callbacks can add or remove children. Going
        // from the last child suits EraseFromBack, which searches from the end.
        while (go->childCount() > 0) {
            GameObject* child = go->child(go->childCount() - 1);
            FLOORFALL_ASSERT(!child->dying_, "a destruction reached an ancestor of itself");
            if (child->dying_) {
                Unlink(child->transform_);
                continue;
            }
            DestroyNow(child);
        }
    };
    destroyChildren();
    if (go->activeInHierarchy_) {
        go->activeInHierarchy_ = false;
        // A separate pass, so each OnDisable here runs while the object's other components still
        // exist. It goes by index and rereads the size because a callback may add components.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->live_) {
                c->live_ = false;
                c->OnDisable();
            }
        }
    }
    while (go->components_.size() > 1)
        DestroyNow(go->components_[1].get());
    // Callbacks may have added children to a dying object; they die with it, marked like it.
    destroyChildren();
    Transform* t = go->transform_;
    // The transform goes last, with its object; those who hold it (a tween) hear it too.
    componentDestroyed.Invoke(t);
    --teardownDepth_;
    Unlink(t);
    componentIds_.Remove(t->id_);
    objectIds_.Remove(go->id_);
    // Swap-remove keeps the object table dense.
    size_t slot = go->worldSlot_;
    // Moving ownership to a local delays the free until return, when the table is consistent
    // again. Removing A from [A, B, C] gives [C, B] with C's slot set to 0; if the object is
    // already last, nothing is moved.
    std::unique_ptr<GameObject> dying = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->worldSlot_ = slot;
    }
    objects_.pop_back();
}

GameObject* World::Find(std::string_view nameOrPath) const {
    // "UIRoot/Canvas" gives "UIRoot" here and leaves "Canvas" for the root's own Find. Without a
    // slash the whole text is the name and the sizes match.
    std::string_view first = nameOrPath.substr(0, nameOrPath.find('/'));
    if (first.size() != nameOrPath.size()) {
        // Roots may share a name, so a root without an active match for the rest of the path
        // doesn't end the search.
        for (Transform* r : roots_)
            if (r->gameObject()->name == first) {
                Transform* t = r->Find(nameOrPath.substr(first.size() + 1));
                if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
            }
        return nullptr;
    }
    // Swap-remove reorders this table, so when several objects share a name the one returned need
    // not be the oldest.
    for (const auto& go : objects_)
        if (go->name == nameOrPath && go->activeInHierarchy_ && !go->destroyed_) return go.get();
    return nullptr;
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // LoadScene looks at roots alone, so the mark goes on the root and the whole family is kept.
    go->transform_->root()->gameObject()->keepOnLoad_ = true;
}

void World::RunStarts() {
    // Start may create components; they start next frame.
    size_t count = pendingStart_.size();
    for (size_t i = 0; i < count; ++i) {
        // Read by index each time, because a Start can grow the vector or blank an entry further
        // on.
        Component* c = pendingStart_[i];
        // Something already on its way out never starts.
        if (!c || c->started_ || !c->live_ || c->destroyed_ || c->gameObject_->destroyed_) continue;
        // Set before the call; RunUpdates requires it, so no Update comes before Start.
        c->started_ = true;
        c->Start();
    }
    // Closes the gaps but keeps components that are not live yet, so one that is disabled now
    // starts once it is enabled. [started, null, B waiting, C new] becomes [B, C] with slots 0 and
    // 1.
    size_t w = 0;
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        if (c->started_ || c->destroyed_) {
            c->startSlot_ = kNoSlot;
            continue;
        }
        c->startSlot_ = w;
        pendingStart_[w++] = c;
    }
    pendingStart_.resize(w);
}

void World::RunUpdates() {
    FLOORFALL_ASSERT(!updating_, "RunUpdates re-entered from an Update");
    updating_ = true;
    // The count is fixed up front, so components created by an Update wait for a later frame.
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = behaviours_[i];
        if (c && c->live_ && c->started_ && !c->destroyed_) c->Update();
    }
    updating_ = false;
}

void World::FlushDestroyed() {
    FLOORFALL_ASSERT(!flushing_, "FlushDestroyed re-entered from a destruction callback");
    FLOORFALL_ASSERT(teardownDepth_ == 0, "FlushDestroyed called from a destruction callback");
    flushing_ = true;
    if (!delayedDestroy_.empty()) {
        float now = Time::time();
        size_t w = 0;
        for (size_t i = 0; i < delayedDestroy_.size(); ++i) {
            Delayed d = delayedDestroy_[i];
            GameObject* go = Resolve(d.id);
            if (!go) continue;
            if (d.at <= now) {
                // The entry is dropped here, so the slot must be cleared before Destroy moves the
                // object to the other queue, which is emptied later in this same flush.
                go->delayedSlot_ = kNoSlot;
                Destroy(go);
                continue;
            }
            go->delayedSlot_ = w;
            delayedDestroy_[w++] = d;
        }
        delayedDestroy_.resize(w);
    }
    // Destruction callbacks may destroy more; keep going until nothing is waiting.
    while (!pendingDestroyComponents_.empty() || !pendingDestroy_.empty()) {
        // Components go before objects, and after each single object the loop returns here for
        // whatever its callbacks queued.
        while (!pendingDestroyComponents_.empty()) {
            Component* c = componentIds_.Get(pendingDestroyComponents_.back());
            pendingDestroyComponents_.pop_back();
            if (!c) continue;
            // The entry is already popped, so the slot is cleared; otherwise Forget would write to
            // a position that no longer exists.
            c->pendingSlot_ = kNoSlot;
            // A component whose object is going too goes with the object.
            if (!c->gameObject_->destroyed_) DestroyNow(c);
        }
        if (!pendingDestroy_.empty()) {
            GameObject* go = Resolve(pendingDestroy_.back());
            pendingDestroy_.pop_back();
            if (!go) continue;
            go->pendingSlot_ = kNoSlot;
            DestroyNow(go);
        }
    }
    // Compact the update list once holes pile up; the order of the living is kept.
    if (behaviourHoles_ > 64 && behaviourHoles_ * 4 > behaviours_.size()) {
        // Runs with more than 64 holes that also make up over a quarter of the list: 100 holes in
        // 300 entries qualify, while a list of 500 waits for 126. Moving entries is left to this
        // point because Forget can run in the middle of RunUpdates.
        size_t w = 0;
        for (Component* c : behaviours_)
            if (c) {
                c->updateSlot_ = w;
                behaviours_[w++] = c;
            }
        behaviours_.resize(w);
        behaviourHoles_ = 0;
    }
    flushing_ = false;
}

// Walks the update list as RunUpdates does but doesn't ask for started_, so a live component can
// get these messages before its Start. Components added by a callback are not reached in the same
// pass.
template <class F>
void World::ForEachLive(F&& f) {
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = behaviours_[i];
        if (c && c->live_ && !c->destroyed_) f(c);
    }
}

void World::SendApplicationPause(bool paused) {
    ForEachLive([paused](Component* c) { c->OnApplicationPause(paused); });
}

void World::SendApplicationFocus(bool focused) {
    ForEachLive([focused](Component* c) { c->OnApplicationFocus(focused); });
}

void World::SendApplicationQuit() {
    ForEachLive([](Component* c) { c->OnApplicationQuit(); });
}

void World::Clear() {
    while (!roots_.empty())
        DestroyImmediate(roots_.front()->gameObject());
    objects_.clear();
    objectIds_.Clear();
    componentIds_.Clear();
    behaviours_.clear();
    behaviourHoles_ = 0;
    pendingStart_.clear();
    pendingDestroy_.clear();
    pendingDestroyComponents_.clear();
    delayedDestroy_.clear();
    routines_.Clear();
}

}  // namespace engine
