#pragma once
// Builds objects from templates: a template (resources/Prefab/..., a window, a scene) becomes a
// tree of live objects, built whole before any of it wakes, so the first Awake already sees every
// child. A live object can be copied the same way, through its components' saved settings.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;
class Template;
class Transform;

class Prefabs {
public:
    // A copy of the template under `parent`, with the template's own local placement.
    static GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    // A copy placed at a world position and rotation (under `parent` when given).
    static GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);
    // Copies a live object with its components' saved settings and its children, named
    // "<name>(Clone)". Under `parent` it keeps the original's local placement; without one, its
    // world placement. nullptr (and a logged error) when the copy cannot be made.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
};

}  // namespace engine
