#pragma once
// The base of everything that lives on a GameObject. The world calls the callbacks below at the
// moments a component engine calls them: Awake when the object is first active, OnEnable and
// OnDisable as it comes and goes, Start before the first Update, OnDestroy at the end of the frame
// in which it was destroyed.
#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/ObjectId.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Settings;
class World;

// "Not in that list" for the list positions objects and components keep.
inline constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Grows whenever any component's enabled flag changes, so caches that depend on flags they
    // get no callback for (a flag set on an inactive object) know to look again.
    static unsigned enabledGeneration() { return enabledGeneration_; }
    // Enabled and on an object active in the hierarchy: OnEnable has run and OnDisable not yet.
    // A component marked by World::Destroy stays so until the end of the frame; ask destroyed().
    bool isActiveAndEnabled() const { return live_; }
    // Marked by World::Destroy, and on every component as its destruction runs; the object still
    // answers until the frame ends.
    bool destroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const;

    // Routines run on this component and stop with it: when its object is deactivated or the
    // component destroyed.
    RoutineHandle StartCoroutine(std::unique_ptr<Routine> routine);
    void StopCoroutine(RoutineHandle handle);
    void StopCoroutine(const Routine* routine);
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

    // Reads this component's settings from a template; a bad value fails through s.Fail(...).
    virtual void Load(const Settings& /*s*/) {}
    // Writes the settings back in the same form, so a live object can be copied.
    virtual void Save(nlohmann::json& /*out*/) const {}

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable called and OnDisable not yet
    bool started_ = false;
    bool destroyed_ = false;
    bool dying_ = false;   // its destruction has begun
    bool updates_ = true;  // takes part in the Start and Update lists
    // Its place in the world's tables and lists, so that removal needs no search.
    ObjectId id_;
    std::size_t updateSlot_ = kNoSlot;
    std::size_t startSlot_ = kNoSlot;
    std::size_t pendingSlot_ = kNoSlot;
    static inline unsigned enabledGeneration_ = 0;
};

}  // namespace engine

// Whoever uses a component uses its object too.
#include "engine/core/GameObject.h"
