#pragma once
// Takes a roadside structure out of the picture once the character has gone past it: seen
// from the running camera high behind, a passed portal's top beams would lie as a flat strip
// across the road at the bottom of the screen. Only the drawing stops; whatever the structure
// does in the game is left alone.
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

using engine::Component;
using engine::Vec3;

class ClearWhenPassed : public Component {
public:
    /// How far behind the character (along its running direction) the structure must be.
    static constexpr float kBehind = 1.5f;

    /// Whether a structure at `at` lies behind a character at `from` running along `forward`.
    static bool Passed(Vec3 at, Vec3 from, Vec3 forward);

    void LateUpdate() override;

private:
    bool cleared_ = false;
};
