#pragma once
// Pieces that only show: a burst floor's chunks, a smashed wall's shards. Launched once, each
// flies under gravity with drag and spin, and slides to rest on a ground plane. They have no
// body in the game's physics world and their launches draw from the look's random stream, so
// nothing the game decides can depend on them; and as nothing reads them, they move only in a
// run that draws (Application::isBatchMode leaves them where they burst).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class Transform;
}  // namespace engine

using engine::Component;
using engine::Ref;
using engine::Transform;
using engine::Vec3;

class FlyingDebris : public Component {
public:
    /// (editor) The pieces, in their order of launch.
    std::vector<Ref<Transform>> pieces;
    /// (editor) Slowing per second of flight, as a rigid body's drag: v / (1 + drag dt).
    float drag = 0.0f;
    /// (editor) How far a resting piece's centre stands above the ground, at full size.
    float restHeight = 0.05f;

    /// Sets piece i flying from where it stands, with a velocity and a spin (radians per
    /// second, about world axes), over a ground plane at groundY.
    void Launch(size_t i, Vec3 velocity, Vec3 angularVelocity, float groundY);
    /// Piece i's velocity now (zero before its launch).
    Vec3 velocity(size_t i) const { return i < flights_.size() ? flights_[i].velocity : Vec3{}; }

    void Awake() override;
    void LateUpdate() override;

private:
    struct Flight {
        Vec3 velocity{};
        Vec3 spin{};
        float groundY = 0.0f;
        bool flying = false;
    };
    void Fly(Transform& t, Flight& f, float dt);

    std::vector<Flight> flights_;
};
