#pragma once
// Draws its object's mesh (or shape) with a list of materials. The materials start as the
// shared ones loaded by path; the first time someone asks for materials() the renderer makes
// its own copies, so that changing them changes this object only.
//
//   {"type": "Renderer", "materials": ["Material/Crack", "Material/buildChange"]}
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/graphics/Material.h"

namespace engine {

class Renderer : public Component {
public:
    const std::vector<Material*>& sharedMaterials() const { return shared_; }
    Material* sharedMaterial() const { return shared_.empty() ? nullptr : shared_.front(); }
    // Replaces the materials (and drops this renderer's copies).
    void SetSharedMaterials(std::vector<Material*> materials);
    void SetSharedMaterial(Material* material);

    // This renderer's own copies of its materials, made on the first call.
    const std::vector<Material*>& materials();
    Material* material();
    bool hasOwnMaterials() const { return !owned_.empty() || copied_; }
    // What the renderer draws with: its copies once made, else the shared materials.
    const std::vector<Material*>& drawnMaterials() const { return copied_ ? mine_ : shared_; }

    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    std::vector<Material*> shared_;
    std::vector<std::unique_ptr<Material>> owned_;
    std::vector<Material*> mine_;
    bool copied_ = false;
};

}  // namespace engine
