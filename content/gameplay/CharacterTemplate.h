#pragma once
// The character template ("Run/Character"): track follower (following off until the start),
// a rigid body without gravity that only slides sideways, a trigger volume tagged "Player", the
// health number above the model, the leaning and scaling pivot `trRotate` with all fifteen
// fusion records of three skins each, and the fusion, hit and magnet effects.
#include "engine/core/Prefab.h"

using engine::Prefab;

class CharacterTemplate {
public:
    /// Half the character's width across the track: the radius of its trigger volume, which
    /// is what meets the track's objects. The level generator lays a level out by it before any
    /// character exists; in the scene the character measures its volume.
    static constexpr float kHalfWidth = 0.6f;

    static Prefab Make();
};
