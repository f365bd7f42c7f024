#pragma once
// The game camera: a Camera tagged "MainCamera" with the CameraScript rig and one pose per
// phase, chosen for a 720 x 1280 portrait screen (a narrow view, so the poses sit high and
// behind to show the road ahead rather than wide).
#include <vector>

#include "game/gameplay/CameraScript.h"

namespace engine {
class GameObject;
}  // namespace engine

using engine::GameObject;

class CameraRig {
public:
    /// One pose for every phase except None, in the order the phases come in a level.
    static std::vector<CameraScript::CameraValues> Poses();
    /// The camera object with the rig, at the start pose's place.
    static GameObject* Build();
};
