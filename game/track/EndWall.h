#pragma once
// A wall across the finale area that the flying end enemy smashes through: time nearly freezes
// for a quarter second of real time, the wall stops colliding, its label disappears and its
// glass pane bursts into shards that fly on ahead of the hit and shrink away.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"

namespace engine {
class GameObject;
class MeshRenderer;
class TextMesh;
}  // namespace engine

using engine::Collider;
using engine::Component;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Ref;
using engine::TextMesh;
using engine::Vec3;

class FlyingDebris;

class EndWall : public Component {
public:
    /// Physics layer of the end enemy's body parts.
    static constexpr int kEnemyLayer = 9;
    /// Scaled seconds the shards take to shrink away.
    static constexpr float kShardLife = 2.0f;

    /// (editor) The number on the wall.
    float multi = 2.0f;
    /// (editor) The wall's label.
    Ref<TextMesh> txt;
    /// (editor) The intact pane, hidden by the smash. May be empty.
    Ref<MeshRenderer> glass;
    /// (editor) The shards' container, inactive until the smash, and their flight. The shards
    /// only show: they have no bodies, so the glass cannot turn the flight it was smashed by.
    Ref<GameObject> shards;
    Ref<FlyingDebris> shardFlight;

    /// The hit: a near freeze (0.05) restored after 0.25 s of real time, the collider off, the
    /// label hidden, the pane burst.
    void Bruch();
    /// "x" and the number in the device's number format (decimalPoint as its separator).
    static std::string LabelFor(float multi, char decimalPoint);
    /// The decimal separator of the device's language settings ('.' when they name none).
    static char DeviceDecimalPoint();

    /// The pane has burst.
    bool burst() const { return burst_; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void Burst();

    bool burst_ = false;
    bool shrinking_ = false;
    float shrink_ = 0.0f;
    bool hitKnown_ = false;
    Vec3 hitPoint_{};
};
