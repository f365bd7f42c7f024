#pragma once
// The fever wind: a particle effect that travels with the camera rig while it blows.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

using engine::Component;
using engine::ParticleSystem;
using engine::Ref;
using engine::Transform;
using engine::Vec3;

class WindScript : public Component {
public:
    /// The live wind, published at creation; callers skip the call when the scene has none.
    static inline Ref<WindScript> scr;

    /// (editor) The wind particles.
    Ref<ParticleSystem> ps;

    /// Starts blowing (fever begins).
    void StartWind();
    /// Stops blowing (fever ends, the sprint begins, the end enemy is hit).
    void StopWind();
    bool isOn() const { return on_; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Ref<Transform> tr_;
    /// Where the wind sits relative to the camera rig: ahead along world z.
    Vec3 offset_{0.0f, 0.0f, 20.0f};
    bool on_ = false;
};
