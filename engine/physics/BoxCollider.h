#pragma once
#include "Collider.h"

namespace engine {

/// A box of size (local units, scaled by the transform) around center.
class BoxCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    Vec3 size() const { return size_; }
    void SetCenter(Vec3 c) { ChangeField(center_, c); }
    void SetSize(Vec3 s) { ChangeField(size_, s); }

protected:
    Shape MakeShape(Vec3 lossyScale) const override;
    Fields CurrentFields() const override { return {center_, size_, 0}; }

private:
    Vec3 center_{};
    Vec3 size_{1, 1, 1};
};

}  // namespace engine
