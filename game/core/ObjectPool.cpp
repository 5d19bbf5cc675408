#include "game/core/ObjectPool.h"

#include <algorithm>

#include "engine/assets/Prefabs.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/graphics/Material.h"
#include "game/core/DelayedCalls.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/UtilityText.h"

namespace game {

// Rides on every object the pool makes or parks, so the pool hears when one is destroyed and
// never hands out, or recycles on a timer, an object that is gone. The world tells of its end
// even when it never woke (an object parked inactive). It has no template form.
class PoolMember : public engine::Component {
public:
    int pending = 0;  // timed recycles not yet due, each a delayed call owned by this member
};

namespace {

// Adds the component at most once, so an object parked many times still has a single PoolMember.
PoolMember* Membership(engine::GameObject* o) {
    PoolMember* m = o->GetComponent<PoolMember>();
    return m ? m : o->AddComponent<PoolMember>();
}

}  // namespace

std::map<std::string, const engine::Sprite*>& ObjectPool::sptDic() {
    static std::map<std::string, const engine::Sprite*> cache;
    // Being a function-local static, the hook is made once, on the first call, together with the
    // cache it clears.
    static engine::ResetHook hook([] { cache.clear(); });
    return cache;
}

ObjectPool::ObjectPool() {
    engine::World::Instance().componentDestroyed.Add(
        engine::MakeHandler(this, &ObjectPool::OnComponentDestroyed));
}

ObjectPool::~ObjectPool() {
    // Built from the same object and method as in the constructor, so it names the same handler;
    // left in place, it would call into a dead pool.
    engine::World::Instance().componentDestroyed.Remove(
        engine::MakeHandler(this, &ObjectPool::OnComponentDestroyed));
}

void ObjectPool::OnComponentDestroyed(engine::Component* c) {
    auto* member = dynamic_cast<PoolMember*>(c);
    if (!member) return;
    if (member->pending > 0) DelayedCalls::Cancel(member);
    member->pending = 0;
    engine::GameObject* o = member->gameObject();
    for (auto& [name, list] : poolDic)
        std::erase(list, o);
}

void ObjectPool::Init() {
    engine::GameObject* pool = engine::World::Instance().CreateGameObject("Pool");
    // Parked objects are the pool's to keep: a scene change must not take them away.
    engine::World::Instance().DontDestroyOnLoad(pool);
    poolTrans = pool->transform();
}

engine::GameObject* ObjectPool::Get(std::string_view path, std::string_view prefabName,
                                    engine::Vector3 position, engine::Quaternion rotation,
                                    engine::Transform* parentTrans, bool useOriginTran) {
    // One buffer for every call: a label taken once a second must not cost an allocation.
    static std::string name;
    name.assign(prefabName).append("(Clone)");
    engine::GameObject* go = nullptr;
    auto parked = poolDic.find(name);
    if (parked != poolDic.end()) {
        auto& list = parked->second;
        // One destroyed this frame still answers until the frame ends; it is not handed out.
        while (!list.empty() && list.front()->destroyed())
            list.erase(list.begin());
        if (!list.empty()) {
            go = list.front();
            list.erase(list.begin());
            // Handed out again: a timed recycle still waiting was meant for its last use.
            PoolMember* member = go->GetComponent<PoolMember>();
            if (member && member->pending > 0) {
                DelayedCalls::Cancel(member);
                member->pending = 0;
            }
            go->transform()->SetParent(parentTrans, true);
            go->name = name;
            if (!useOriginTran) go->transform()->SetPositionAndRotation(position, rotation);
        }
    }
    if (!go) {
        const engine::Template* tpl = nullptr;
        auto cached = goDic.find(prefabName);
        if (cached != goDic.end()) {
            tpl = cached->second;
        } else {
            std::string full(path);
            if (!full.empty()) full.append("/");
            full.append(prefabName);
            tpl = LocalAssetMgr::Instance()->Load_Prefab(full);
            if (!tpl) return nullptr;
            goDic.emplace(std::string(prefabName), tpl);
        }
        go = useOriginTran ? engine::Prefabs::Instantiate(*tpl, parentTrans)
                           : engine::Prefabs::Instantiate(*tpl, position, rotation, parentTrans);
        // Made afresh: what the new objects woke to may have taken from the pool meanwhile.
        go->name.assign(prefabName).append("(Clone)");
        Membership(go);
    }
    go->SetActive(true);
    return go;
}

engine::GameObject* ObjectPool::Get(std::string_view path, std::string_view prefabName,
                                    bool useOriginTran) {
    return Get(path, prefabName, engine::Vector3::zero(), engine::Quaternion::identity(), poolTrans,
               useOriginTran);
}

engine::GameObject* ObjectPool::Get(std::string_view path, std::string_view prefabName,
                                    engine::Transform* parentTrans, bool useOriginTran) {
    return Get(path, prefabName, engine::Vector3::zero(), engine::Quaternion::identity(),
               parentTrans, useOriginTran);
}

engine::GameObject* ObjectPool::Get(std::string_view path, std::string_view prefabName,
                                    engine::Vector3 position, engine::Quaternion rotation) {
    return Get(path, prefabName, position, rotation, poolTrans, false);
}

engine::GameObject* ObjectPool::Recycle(engine::GameObject* o, bool isResetParent) {
    if (!o) return o;
    // An object still named "Spark(Clone)" returns to the list that Get searches for "Spark"; a
    // renamed one waits under its new name instead.
    auto& list = poolDic[o->name];
    // A second entry would let two Get calls hand out the same object.
    if (std::find(list.begin(), list.end(), o) == list.end()) {
        list.push_back(o);
        Membership(o);
    }
    if (isResetParent) o->transform()->SetParent(poolTrans, true);
    o->SetActive(false);
    return o;
}

engine::GameObject* ObjectPool::Recycle(engine::GameObject* o, float time, bool isResetParent) {
    if (!o) return o;
    if (!(time > 0)) return Recycle(o, isResetParent);
    PoolMember* member = Membership(o);
    ++member->pending;
    // Owned by the member: its destruction with the object, or the object handed out again,
    // drops the call.
    DelayedCalls::After(time, member, [this, o, member, isResetParent] {
        --member->pending;
        Recycle(o, isResetParent);
    });
    return o;
}

// The static sprite and material caches are not touched.
void ObjectPool::Clear() {
    poolDic.clear();
    goDic.clear();
}

const engine::Sprite* ObjectPool::GetSprite(const std::string& path,
                                            const std::string& spriteName) {
    auto& cache = sptDic();
    std::string key = path + spriteName;
    auto it = cache.find(key);
    // A failed load stores nullptr as an ordinary entry, so the next lookup finds it and skips the
    // loader.
    if (it == cache.end())
        it = cache.emplace(key, LocalAssetMgr::Instance()->Load_UISprite(path, spriteName)).first;
    return it->second;
}

std::map<std::string, engine::Material*>& ObjectPool::materialDic() {
    static std::map<std::string, engine::Material*> cache;
    static engine::ResetHook hook([] { cache.clear(); });
    return cache;
}

engine::Material* ObjectPool::GetMaterial(const std::string& materialName) {
    auto& cache = materialDic();
    // "Ice" becomes "Material/Ice", which serves as both cache key and load path.
    std::string key = Utility::Text::Format("Material/{0}", materialName);
    auto it = cache.find(key);
    if (it == cache.end()) {
        engine::Material* m = engine::Material::Load(key);
        if (!m) engine::Log::Error("GetMaterial: material = " + key + ", failed!");
        it = cache.emplace(key, m).first;
    }
    return it->second;
}

int ObjectPool::ParkedCount(const std::string& name) const {
    // Takes the full parked name, such as "Spark(Clone)". Using find rather than [] keeps a query
    // from adding an empty list.
    auto it = poolDic.find(name);
    return it == poolDic.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace game
