#pragma once
#include "Collider.h"

namespace engine {

/// A sphere around center; the radius grows with the largest axis of the transform's scale.
class SphereCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    float radius() const { return radius_; }
    void SetCenter(Vec3 c) { ChangeField(center_, c); }
    void SetRadius(float r) { ChangeField(radius_, r); }

protected:
    Shape MakeShape(Vec3 lossyScale) const override;
    Fields CurrentFields() const override { return {center_, {radius_, 0, 0}, 0}; }

private:
    Vec3 center_{};
    float radius_ = 0.5f;
};

}  // namespace engine
