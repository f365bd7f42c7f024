#pragma once
// The character template ("Run/Character"): track follower (following off until the start),
// a rigid body without gravity that only slides sideways, a trigger volume tagged "Player", the
// health number above the model, the leaning and scaling pivot `trRotate` with all fifteen
// fusion records of three skins each, and the fusion, hit and magnet effects.
#include "engine/core/Prefab.h"

using engine::Prefab;

class CharacterTemplate {
public:
    static Prefab Make();
};
