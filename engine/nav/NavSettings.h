#pragma once
// Reading the navigation components' template settings: outlines and plane vectors.
#include <vector>

#include "engine/assets/Settings.h"
#include "engine/core/Vector2.h"

namespace engine {

// [[x, z], ...] as points of the plane; fails through s.Fail on anything else.
std::vector<Vector2> ReadNavOutline(const Settings& s, const char* key);
// [x, z] or [x, y, z] (y dropped) as a point of the plane, or def when missing.
Vector2 ReadNavPlaneVector(const Settings& s, const char* key, Vector2 def);

}  // namespace engine
