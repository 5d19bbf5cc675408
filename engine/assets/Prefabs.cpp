/*
 * Turns templates into live objects, and copies live objects by turning them back into templates.
 * Each Instantiate builds the whole tree asleep, adjusts the root, and only then calls Wake, so
 * waking code sees finished settings and placement. Copying an object goes through JSON, so a copy
 * holds only what SaveObject writes.
 */
#include "engine/assets/Prefabs.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Settings.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// One node and its subtree, asleep: nothing wakes until the caller wakes the root.
GameObject* Build(const TemplateNode& node, Transform* parent) {
    GameObject* go = World::Instance().CreateAsleep(node.name, node.active, parent);
    go->tag = node.tag;
    go->layer = node.layer;
    Transform* t = go->transform();
    t->SetLocalPlacement(node.position, node.rotation, node.scale);
    for (const ComponentEntry& entry : node.components) {
        std::unique_ptr<Component> c = ComponentRegistry::Create(entry.type);
        // Templates are checked when they are parsed, so this only fails for a type that was
        // unregistered since; skip it rather than build half an object.
        if (!c) continue;
        // Load must come before the move below, which leaves `c` empty.
        c->Load(Settings(*entry.settings, entry.where));
        go->AddComponent(std::move(c));
    }
    for (const TemplateNode& child : node.children)
        Build(child, t);
    return go;
}

nlohmann::json SaveObject(const GameObject* go) {
    nlohmann::json j;
    j["name"] = go->name;
    j["tag"] = go->tag;
    j["layer"] = go->layer;
    j["active"] = go->activeSelf();
    const Transform* t = go->transform();
    Vector3 p = t->localPosition(), s = t->localScale();
    Quaternion q = t->localRotation();
    j["transform"] = {{"position", {p.x, p.y, p.z}},
                      {"quaternion", {q.x, q.y, q.z, q.w}},
                      {"scale", {s.x, s.y, s.z}}};
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : go->components()) {
        // Placement is already saved under "transform", and Build takes the transform from the new
        // object instead of creating one as a component.
        if (dynamic_cast<const Transform*>(c.get())) continue;
        const std::string& type = ComponentRegistry::NameOf(*c);
        if (type.empty()) continue;  // code-only components have no template form
        nlohmann::json cj = nlohmann::json::object();
        c->Save(cj);
        // Set after Save so that nothing a component writes can replace the type name Build looks
        // up.
        cj["type"] = type;
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < go->childCount(); ++i)
        children.push_back(SaveObject(go->child(i)));
    j["children"] = std::move(children);
    return j;
}

}  // namespace

GameObject* Prefabs::Instantiate(const Template& tpl, Transform* parent) {
    GameObject* go = Build(tpl.root(), nullptr);
    return World::Instance().Wake(go, parent);
}

GameObject* Prefabs::Instantiate(const Template& tpl, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
    GameObject* go = Build(tpl.root(), parent);
    // Replaces the root's template position and rotation with world values; the template's scale
    // stays.
    go->transform()->SetPositionAndRotation(position, rotation);
    return World::Instance().Wake(go);
}

// Returns null for a null original, or when saving or parsing throws, which is logged.
GameObject* Prefabs::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    std::unique_ptr<Template> tpl;
    try {
        tpl = Template::FromJson(SaveObject(original), "copy of " + original->name);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
    GameObject* go = Build(tpl->root(), parent);
    go->name = original->name + "(Clone)";
    // The saved placement is local to the original's parent. With local x 1 under an unrotated,
    // unscaled parent at x 5, a parentless copy would land at 1, so the world position 6 is set
    // here. Scale stays the local one.
    if (!parent) {
        Transform* ot = original->transform();
        go->transform()->SetPositionAndRotation(ot->position(), ot->rotation());
    }
    return World::Instance().Wake(go);
}

}  // namespace engine
