#pragma once
#include "Collider.h"

namespace engine {

/// A capsule around center along direction (0 x, 1 y, 2 z); height is the full length
/// including both caps and never less than twice the radius.
class CapsuleCollider : public Collider {
public:
    Vec3 center{};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

protected:
    Shape MakeShape(Vec3 lossyScale) const override;
    Fields CurrentFields() const override { return {center, {radius, height, 0}, direction}; }
};

}  // namespace engine
