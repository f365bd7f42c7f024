#pragma once
#include "Collider.h"

namespace engine {

/// A sphere around center; the radius grows with the largest axis of the transform's scale.
class SphereCollider : public Collider {
public:
    Vec3 center{};
    float radius = 0.5f;

protected:
    Shape MakeShape(Vec3 lossyScale) const override;
    Fields CurrentFields() const override { return {center, {radius, 0, 0}, 0}; }
};

}  // namespace engine
