/*
 * Keeps a renderer's shared materials and, on demand, its private copies. Save writes the shared
 * list's paths, so changes made to the copies are not saved.
 */
#include "engine/graphics/Renderer.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"
#include "engine/graphics/Material.h"

namespace engine {

void Renderer::SetSharedMaterials(std::vector<Material*> materials) {
    shared_ = std::move(materials);
    // Destroys the copies, so pointers obtained earlier from materials() must not be used after
    // this.
    owned_.clear();
    mine_.clear();
    copied_ = false;
}

void Renderer::SetSharedMaterial(Material* material) {
    SetSharedMaterials(material ? std::vector<Material*>{material} : std::vector<Material*>{});
}

const std::vector<Material*>& Renderer::materials() {
    if (!copied_) {
        // A flag is needed because an empty mine_ may also mean there was nothing to copy.
        copied_ = true;
        for (Material* m : shared_) {
            if (!m) {
                // Null entries keep their place, so indices agree with the shared list.
                mine_.push_back(nullptr);
                continue;
            }
            owned_.push_back(m->Instance());
            mine_.push_back(owned_.back().get());
        }
    }
    return mine_;
}

Material* Renderer::material() {
    const auto& m = materials();
    return m.empty() ? nullptr : m.front();
}

void Renderer::Load(const Settings& s) {
    std::vector<Material*> list;
    for (const std::string& path : s.Strings("materials")) {
        Material* m = Material::Load(path);
        if (!m) s.Fail("materials", "no material at \"" + path + "\"");
        list.push_back(m);
    }
    // Replaces the list only after the whole of it has been read.
    SetSharedMaterials(std::move(list));
}

void Renderer::Save(nlohmann::json& out) const {
    nlohmann::json list = nlohmann::json::array();
    for (const Material* m : shared_)
        if (m && !m->path().empty()) list.push_back(m->path());
    out["materials"] = std::move(list);
}

}  // namespace engine
