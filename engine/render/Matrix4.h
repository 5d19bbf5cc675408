#pragma once
// A 4×4 matrix for the renderer, stored column by column as OpenGL reads it. The engine's space
// is left-handed (x right, y up, z forward); View turns it into the GL convention, where the
// camera looks down its negative z axis.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    static Matrix4 Translate(Vector3 t);
    static Matrix4 Scale(Vector3 s);
    static Matrix4 Rotate(Quaternion q);
    // Translation * rotation * scale, the placement of an object.
    static Matrix4 TRS(Vector3 t, Quaternion r, Vector3 s);
    // World to GL eye space for a camera placed at `position` with `rotation`.
    static Matrix4 View(Vector3 position, Quaternion rotation);
    // Vertical field of view in degrees.
    static Matrix4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                float farPlane);

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Matrix4 operator*(const Matrix4& o) const;
    // The point with w = 1, divided by the resulting w.
    Vector3 MultiplyPoint(Vector3 p) const;
    // The point with w = 1, without the divide (what the affine part gives).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // Homogeneous w of the transformed point, to tell points behind a camera.
    float W(Vector3 p) const;
    Matrix4 Inverse() const;
    Matrix4 Transposed() const;
};

}  // namespace engine
