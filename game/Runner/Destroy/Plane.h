#pragma once
#include "engine/core/Vector3.h"

/// A plane by unit normal and distance: a point p lies on its positive side when normal · p + distance > 0.
struct Plane {
    engine::Vector3 normal;
    float distance = 0.0f;

    Plane() = default;
    /// Through a point; a normal of length 1e-5 or less becomes the zero vector.
    Plane(engine::Vector3 inNormal, engine::Vector3 inPoint)
        : normal(inNormal.Normalized()), distance(-engine::Vector3::Dot(normal, inPoint)) {}
    /// Through three points, facing along (b - a) × (c - a).
    Plane(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c) : Plane(engine::Vector3::Cross(b - a, c - a), a) {}

    float GetDistanceToPoint(engine::Vector3 p) const { return engine::Vector3::Dot(normal, p) + distance; }
    /// Points exactly on the plane count as the negative side.
    bool GetSide(engine::Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    /// Distance along a ray (unit direction) to the plane; 0 when the ray runs parallel to it. The value is
    /// returned as it comes out, negative when the plane lies behind the origin.
    float Raycast(engine::Vector3 origin, engine::Vector3 direction) const;
};
