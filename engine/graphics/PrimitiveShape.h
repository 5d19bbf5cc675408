#pragma once
// A simple solid the renderer draws in place of a model: a box, sphere, capsule, cylinder, plane
// or quad of a size and colour, centred on its object (plus an offset). The levels are built
// from these until models arrive.
//
//   {"type": "PrimitiveShape", "shape": "Box", "size": [2, 1, 2], "color": "#8B5A2B"}
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Plane, Quad };

class PrimitiveShape : public Component {
public:
    ShapeKind shape = ShapeKind::Box;
    // Box: edges; sphere: x is the diameter; capsule and cylinder: x the diameter, y the
    // height; plane: x by z on the ground; quad: x by y facing -z.
    Vector3 size = Vector3::one();
    Vector3 center;
    Color color = Color::white();

    static const char* ShapeName(ShapeKind kind);

    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;
};

}  // namespace engine
