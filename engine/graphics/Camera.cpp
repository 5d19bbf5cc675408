/*
 * Converts points between world, viewport and screen space and builds rays from them.
 * WorldToViewportPoint and ViewportToWorldPoint hold the projection arithmetic; the screen
 * conversions and the rays chain these two with a scale by the screen's pixel size. Enabling a
 * camera appends it to one shared list, disabling takes it out, and main() searches that list.
 */
#include "engine/graphics/Camera.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reset.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    static ResetHook hook([] { cameras.clear(); });
    return cameras;
}

}  // namespace

Camera* Camera::main() {
    // The first match in enabling order wins, so disabling and re-enabling a tagged camera puts it
    // behind the other tagged ones.
    for (Camera* c : Enabled())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

// This is the live list, not a copy: enabling or disabling a camera while iterating over it
// invalidates the iterators.
const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

int Camera::pixelWidth() const {
    return Screen::width();
}

int Camera::pixelHeight() const {
    return Screen::height();
}

float Camera::aspect() const {
    // The cast comes before the division, so 1920 by 1080 gives 1.78 and not 1.
    return Screen::height() > 0 ? static_cast<float>(Screen::width()) / Screen::height() : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = transform();
    // Undoes the camera's position and then its rotation; the object's scale plays no part.
    Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
    } else {
        // A point on the camera's own plane has no place on the screen; keep it finite.
        float z = std::fabs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
        // Half the view's height at this depth: with 60 degrees and z = 10 it is 10 * tan(30°) =
        // 5.77, so local.y = 5.77 lands on viewport y = 1. Behind the camera it turns negative and
        // mirrors the point, so callers must check the sign of the returned z.
        halfH = z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    }
    halfW = halfH * aspect();
    return {0.5f + 0.5f * local.x / halfW, 0.5f + 0.5f * local.y / halfH, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Transform* t = transform();
    // In perspective a z of 0 gives the camera's position whatever x and y are, so callers must
    // supply a depth.
    float halfH =
        orthographic ? orthographicSize : v.z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * aspect();
    Vector3 local{(v.x - 0.5f) * 2.0f * halfW, (v.y - 0.5f) * 2.0f * halfH, v.z};
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    return {pixelWidth() > 0 ? s.x / pixelWidth() : 0, pixelHeight() > 0 ? s.y / pixelHeight() : 0,
            s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    // The z passed in is ignored. A near plane above 0 keeps a perspective origin away from the
    // camera's position, without which the direction would be zero.
    Vector3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    Vector3 dir = orthographic ? transform()->forward() : origin - transform()->position();
    return Ray(origin, dir);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Load(const Settings& s) {
    fieldOfView = s.Float("fieldOfView", 60);
    // The negated test also rejects NaN, which fails both comparisons.
    if (!(fieldOfView > 0 && fieldOfView < 180)) s.Fail("fieldOfView", "must be within (0, 180)");
    orthographic = s.Bool("orthographic", false);
    orthographicSize = s.Float("orthographicSize", 5);
    nearClipPlane = s.Float("nearClipPlane", 0.3f);
    farClipPlane = s.Float("farClipPlane", 1000);
    if (!(nearClipPlane > 0) || !(farClipPlane > nearClipPlane))
        s.Fail("nearClipPlane", "the planes must satisfy 0 < near < far");
    depth = s.Float("depth", 0);
    backgroundColor = s.ColorValue("backgroundColor", Color{0.19f, 0.30f, 0.47f, 1});
    cullingMask = s.Int("cullingMask", -1);
}

void Camera::Save(nlohmann::json& out) const {
    out["fieldOfView"] = fieldOfView;
    out["orthographic"] = orthographic;
    out["orthographicSize"] = orthographicSize;
    out["nearClipPlane"] = nearClipPlane;
    out["farClipPlane"] = farClipPlane;
    out["depth"] = depth;
    out["backgroundColor"] = {backgroundColor.r, backgroundColor.g, backgroundColor.b,
                              backgroundColor.a};
    out["cullingMask"] = cullingMask;
}

}  // namespace engine
