#pragma once
#include <string>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/spline/SplineSample.h"

namespace engine {
class GameObject;
class SplineCurve;
class Transform;
}  // namespace engine

using engine::GameObject;
using engine::Quat;
using engine::SplineCurve;
using engine::SplineSample;
using engine::Transform;
using engine::Vec3;

/// Where one object of a level file goes. Valid only during the factory call.
struct LevelObjectPlacement {
    /// The level file's name ("Level2.json") and the object's index in its "objects" array,
    /// for messages.
    std::string file;
    int index = 0;
    /// As written in the file: units along the track from its start, units across it (positive
    /// is to the right of the running direction).
    float distance = 0.0f;
    float offset = 0.0f;
    /// The track point at `distance`.
    SplineSample sample;
    /// sample.position + sample.right * offset: the object's world position.
    Vec3 position;
    /// The running direction there (sample.rotation()): +z along the track, +x to the right.
    Quat rotation;
    /// The level's root (the LevelController's object) and its track curve.
    Transform* levelRoot = nullptr;
    SplineCurve* track = nullptr;

    /// Sets the object's world position and rotation to the placement's.
    void PlaceOnTrack(GameObject& object) const;
};
