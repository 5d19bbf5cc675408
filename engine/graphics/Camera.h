#pragma once
// A view of the world: perspective (vertical field of view) or orthographic (half height), with
// near and far planes, looking along its object's forward axis over the whole screen. Gives the
// conversions between world, viewport (0..1 from the lower-left) and screen (pixels from the
// lower-left) points; z is the distance in front of the camera in world units.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Ray.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60;  // degrees, top to bottom
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // drawing order: lower first
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    int cullingMask = -1;

    // The first enabled camera whose object is tagged "MainCamera"; nullptr when none.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point, away from the camera.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
