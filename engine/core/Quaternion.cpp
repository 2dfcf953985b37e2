#include "engine/core/Quaternion.h"

#include "engine/core/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    // Most axes are the unit axes, which normalising would return unchanged.
    Vector3 n = axis.SqrMagnitude() == 1.0f ? axis : axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return Identity();
    float h = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) * AngleAxis(zDeg, Vector3::Forward());
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

static float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix elements of R = Ry * Rx * Rz.
    Quaternion q = Normalized();
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: the z turn folds into y.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) {
        // Forward parallel to up: pick any perpendicular right.
        r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::Right() : Vector3::Forward(), f);
        r = Vector3::Cross(f, r);
    }
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Columns: right, up, forward.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return Identity();
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) return Lerp(a, b, t);
    // The weights are sin((1 - t) theta) and sin(t theta) over sin(theta); the common divisor goes
    // with the normalising, and sin((1 - t) theta) = sin(theta) cos(t theta) - cos(theta) sin(t theta),
    // so one acos, one sincos and a root do the work of an acos and three sines. (1 - d)(1 + d) keeps
    // sin(theta) accurate near the Lerp threshold, where 1 - d * d would cancel.
    d = std::min(d, 1.0f);
    const float theta = std::acos(d);
    const float sinTheta = std::sqrt((1.0f - d) * (1.0f + d));
    const float sinT = std::sin(t * theta), cosT = std::cos(t * theta);
    const float wa = sinTheta * cosT - d * sinT, wb = sinT;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    if (d > 1.0f) d = 1.0f;
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return Slerp(from, to, Mathf::Clamp01(maxDegrees / angle));
}

} // namespace engine
