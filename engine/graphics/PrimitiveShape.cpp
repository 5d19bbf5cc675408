/*
 * Reads and writes a shape's kind, size, offset and colour. Load matches the kind's name without
 * regard to case, and Save writes the spelling from ShapeName, so "box" comes back as "Box".
 */
#include "engine/graphics/PrimitiveShape.h"

#include <array>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"

namespace engine {
namespace {

// Load searches only this list, so a new kind must be added here as well as to ShapeName.
constexpr std::array<ShapeKind, 6> kKinds{ShapeKind::Box,     ShapeKind::Sphere,
                                          ShapeKind::Capsule, ShapeKind::Cylinder,
                                          ShapeKind::Plane,   ShapeKind::Quad};

// The loop stops at the end of the shorter string, and the last test requires both to have ended:
// "Box" does not match "Boxes". The casts are needed because tolower is undefined for negative
// char values other than EOF.
bool SameLetters(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

}  // namespace

const char* PrimitiveShape::ShapeName(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Box:
            return "Box";
        case ShapeKind::Sphere:
            return "Sphere";
        case ShapeKind::Capsule:
            return "Capsule";
        case ShapeKind::Cylinder:
            return "Cylinder";
        case ShapeKind::Plane:
            return "Plane";
        case ShapeKind::Quad:
            return "Quad";
    }
    return "Box";
}

void PrimitiveShape::Load(const Settings& s) {
    std::string name = s.String("shape", "Box");
    bool found = false;
    for (ShapeKind k : kKinds)
        if (SameLetters(name, ShapeName(k))) {
            shape = k;
            found = true;
        }
    if (!found)
        s.Fail("shape",
               "expected Box, Sphere, Capsule, Cylinder, Plane or Quad, not \"" + name + "\"");
    size = s.Vec3("size", Vector3::one());
    // Zero is allowed, so a shape may be flat along an axis.
    if (size.x < 0 || size.y < 0 || size.z < 0) s.Fail("size", "must not be negative");
    center = s.Vec3("center", Vector3::zero());
    color = s.ColorValue("color", Color::white());
}

void PrimitiveShape::Save(nlohmann::json& out) const {
    out["shape"] = ShapeName(shape);
    out["size"] = {size.x, size.y, size.z};
    out["center"] = {center.x, center.y, center.z};
    out["color"] = {color.r, color.g, color.b, color.a};
}

}  // namespace engine
