#pragma once
// A place in the UI where 3D objects are shown: the objects below it (a zombie's model in a
// dialog) are drawn in the UI's own order, over what the UI drew before it and under what comes
// after, inside its rectangle, in the canvas's units. Only objects on the layers of its mask
// show ("UI" unless told). It takes no pointer unless asked. Headless it is a plain graphic.
//
//   {"type": "ModelView", "cullingMask": ["UI"]}
#include <nlohmann/json_fwd.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

class ModelView : public Graphic {
public:
    ModelView();

    int cullingMask;  // a mask of layers

    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;
};

}  // namespace engine
