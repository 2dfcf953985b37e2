/*
 * Finds where a ray meets the plane by solving normal · (origin + t · direction) + distance = 0
 * for t.
 */
#include "game/Runner/Destroy/Plane.h"

#include "engine/core/Mathf.h"

float Plane::Raycast(engine::Vector3 origin, engine::Vector3 direction) const {
    float along = engine::Vector3::Dot(direction, normal);
    if (engine::Mathf::Approximately(along, 0.0f)) return 0.0f;
    return (-engine::Vector3::Dot(origin, normal) - distance) / along;
}
