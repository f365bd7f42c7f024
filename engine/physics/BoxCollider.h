#pragma once
#include "Collider.h"

namespace engine {

/// A box of size (local units, scaled by the transform) around center.
class BoxCollider : public Collider {
public:
    Vec3 center{};
    Vec3 size{1, 1, 1};

protected:
    Shape MakeShape(Vec3 lossyScale) const override;
    Fields CurrentFields() const override { return {center, size, 0}; }
};

}  // namespace engine
