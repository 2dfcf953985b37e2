#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

namespace engine {

// Conversions between the engine's math types and Bullet's; both use the same axes and quaternion layout.
inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

} // namespace engine
