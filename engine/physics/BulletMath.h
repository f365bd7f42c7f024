#pragma once
// Conversions between our math types and Bullet's, for engine/physics sources only. Both sides
// use the same formulas (Hamilton quaternions, column vectors), so values map one to one.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.x(), q.y(), q.z(), q.w()).normalized(); }

}  // namespace engine
