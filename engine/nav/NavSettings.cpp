/*
 * Turns template arrays into points of the ground plane, storing the z entry as the y of a Vector2
 * and failing through Settings on any other shape.
 */
#include "engine/nav/NavSettings.h"

#include <nlohmann/json.hpp>

namespace engine {

std::vector<Vector2> ReadNavOutline(const Settings& s, const char* key) {
    std::vector<Vector2> out;
    for (const Settings& point : s.Array(key)) {
        const nlohmann::json& j = point.raw();
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
            point.Fail("expected a point [x, z]");
        }
        out.emplace_back(j[0].get<float>(), j[1].get<float>());
    }
    return out;
}

Vector2 ReadNavPlaneVector(const Settings& s, const char* key, Vector2 def) {
    if (!s.Has(key)) return def;
    std::vector<float> f = s.Floats(key);
    if (f.size() == 2) return {f[0], f[1]};
    // Three entries are [x, y, z], so [4, 9, 6] becomes (4, 6).
    if (f.size() == 3) return {f[0], f[2]};
    s.Fail(key, "expected [x, z] or [x, y, z]");
}

}  // namespace engine
