#pragma once
#include "Collider.h"

namespace engine {

/// A capsule around center along direction (0 x, 1 y, 2 z); height is the full length
/// including both caps and never less than twice the radius.
class CapsuleCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void SetCenter(Vec3 c) { ChangeField(center_, c); }
    void SetRadius(float r) { ChangeField(radius_, r); }
    void SetHeight(float h) { ChangeField(height_, h); }
    void SetDirection(int d) { ChangeField(direction_, d); }

protected:
    Shape MakeShape(Vec3 lossyScale) const override;
    Fields CurrentFields() const override { return {center_, {radius_, height_, 0}, direction_}; }

private:
    Vec3 center_{};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
