#pragma once
// Scene objects made from templates and reused: an object handed out is named after its
// template with "(Clone)", and parked (deactivated, under "Pool") when it is given back, to be
// handed out again for the same name. Templates, sprites and materials are loaded once per name.
//
// A template that cannot be loaded (the loader has logged which) gives nullptr from Get, and
// nothing is cached for it, so a later Get tries again. Callers ask only for templates the
// resources must supply; nullptr keeps a missing one visible instead of hiding it behind an
// empty stand-in object.
//
// Pooled objects are never destroyed by the pool. One that something else destroys anyway (a
// scene load, say) is forgotten by the pool as it goes, and a timed recycle of it is dropped.
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "game/core/Singleton.h"

namespace engine {
class Component;
class GameObject;
class Transform;
class Template;
class Sprite;
class Material;
}  // namespace engine

namespace game {

class ObjectPool : public Singleton<ObjectPool> {
public:
    // Makes the "Pool" object under which parked objects hang.
    void Init();

    // `path` is the template's folder under "Prefab/" (may be empty). Names are views, so a
    // literal longer than a string's inline buffer costs no allocation per call. New objects go
    // under parentTrans; with useOriginTran they keep the template's (or their last) placement,
    // otherwise they are put at the given world position and rotation.
    engine::GameObject* Get(std::string_view path, std::string_view prefabName,
                            engine::Vector3 position, engine::Quaternion rotation,
                            engine::Transform* parentTrans, bool useOriginTran = false);
    engine::GameObject* Get(std::string_view path, std::string_view prefabName,
                            bool useOriginTran = true);
    engine::GameObject* Get(std::string_view path, std::string_view prefabName,
                            engine::Transform* parentTrans, bool useOriginTran = true);
    engine::GameObject* Get(std::string_view path, std::string_view prefabName,
                            engine::Vector3 position, engine::Quaternion rotation);

    // Parks the object under its current name; twice parks it once.
    engine::GameObject* Recycle(engine::GameObject* o, bool isResetParent = true);
    // Parks it after `time` seconds of game time (at once when time is not above 0). The object
    // handed out again before then (parked meanwhile by another Recycle) is not parked by it.
    engine::GameObject* Recycle(engine::GameObject* o, float time, bool isResetParent = true);
    // Recycle(o, 2) and Recycle(o, 2.0) mean seconds too, not the parent flag.
    template <class N>
    requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool> &&
             !std::is_same_v<N, float>) engine::GameObject* Recycle(engine::GameObject* o, N time,
                                                                    bool isResetParent = true) {
        return Recycle(o, static_cast<float>(time), isResetParent);
    }

    engine::Transform* GetTrans() const { return poolTrans; }
    // Forgets every parked object and cached template; nothing is destroyed.
    void Clear();

    // A missing sprite is remembered as nullptr, so it is looked for (and reported) once.
    static const engine::Sprite* GetSprite(const std::string& path, const std::string& spriteName);

    // The shared material "Material/<name>"; a missing one is remembered as nullptr, so it is
    // looked for (and reported) once.
    static engine::Material* GetMaterial(const std::string& materialName);

    // Parked objects waiting under a name.
    int ParkedCount(const std::string& name) const;

    ObjectPool();
    ~ObjectPool() override;

private:
    void OnComponentDestroyed(engine::Component* c);
    static std::map<std::string, const engine::Sprite*>& sptDic();
    static std::map<std::string, engine::Material*>& materialDic();

    std::map<std::string, const engine::Template*, std::less<>> goDic;
    std::map<std::string, std::vector<engine::GameObject*>> poolDic;
    engine::Transform* poolTrans = nullptr;
};

}  // namespace game
