/*
 * Chooses which layers a 3D view in the UI shows, as a bit mask read from JSON as a number or as a
 * list of layer names. Saving writes the number, which loading takes back as it is.
 */
#include "engine/ui/ModelView.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"
#include "engine/core/LayerMask.h"
#include "engine/ui/UiSettings.h"

namespace engine {

// Layer 5 stands in when no layer named "UI" is declared.
ModelView::ModelView() : cullingMask(1 << 5) {
    raycastTarget = false;
    if (int ui = LayerMask::NameToLayer("UI"); ui >= 0) cullingMask = 1 << ui;
}

void ModelView::Load(const Settings& s) {
    ui_settings::CheckKeys(s, {"color", "raycastTarget", "cullingMask"});
    LoadGraphic(s);
    // Read again because LoadGraphic takes a missing key as true, while here it must mean false.
    raycastTarget = s.Bool("raycastTarget", false);
    if (s.Has("cullingMask")) {
        if (s.raw()["cullingMask"].is_number_integer()) {
            cullingMask = s.Int("cullingMask");
        } else {
            unsigned mask = 0;
            for (const std::string& name : s.Strings("cullingMask")) {
                int layer = LayerMask::NameToLayer(name);
                if (layer < 0)
                    s.Fail("cullingMask", "unknown layer \"" + name +
                                              "\": the layers declared are " +
                                              LayerMask::DeclaredNames());
                // Each name adds one bit: layers 0 and 5 give 1 + 32 = 33. An empty list gives 0.
                mask |= 1u << layer;
            }
            cullingMask = static_cast<int>(mask);
        }
    }
}

void ModelView::Save(nlohmann::json& out) const {
    SaveGraphic(out);
    out["cullingMask"] = cullingMask;
}

}  // namespace engine
