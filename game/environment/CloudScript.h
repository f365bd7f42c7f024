#pragma once
// The ring of clouds around the world. It is made once per process: the first ring marks itself
// to survive scene loads, spawns its clouds and keeps turning slowly; a ring brought by a later
// load of the game scene finds the first one published and switches itself off, empty.
#include <memory>
#include <vector>

#include "ViewCorridor.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class SplineCurve;
class Transform;
struct Prefab;
}  // namespace engine

using engine::Component;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::Prefab;
using engine::Ref;
using engine::SplineCurve;
using engine::Transform;

class CloudScript : public Component {
public:
    /// How many clouds a ring spawns.
    static constexpr int kCloudCount = 30;
    /// Render layer of the clouds.
    static constexpr int kCloudLayer = 8;

    /// The live ring, published at creation by the first ring of the process; null again once
    /// that ring is destroyed (process shutdown, or between tests).
    static inline Ref<CloudScript> scr;

    /// (editor) Radius of the ring in world units.
    float spawnRadius = 400.0f;
    /// (editor) Kept for the designers; nothing reads it.
    float speed = 2.0f;
    /// (editor) Base scale of a cloud.
    float size = 0.08f;
    /// (editor) Height range of the clouds.
    float minHeight = 5.0f;
    float maxHeight = 20.0f;
    /// (editor) The cloud models, registered templates (not owned).
    std::vector<const Prefab*> prefCloud;

    /// At creation: the first ring publishes itself, survives loads and spawns; later ones
    /// disable themselves.
    void Awake() override;
    /// Turns the ring about its up axis, 1.5 degrees per second of scaled time.
    void Update() override;
    /// Fades out every cloud that drifts into the view corridor of the current level (and back
    /// in once it has left), in real time so slow motion does not hold a cloud in the way.
    void LateUpdate() override;
    void OnDestroy() override;

    /// Seconds of real time a cloud takes to fade fully out or in.
    static constexpr float kFadeSeconds = 0.4f;
    /// How visible each spawned cloud is, 0 (gone) .. 1 (solid), in spawn order; for tests.
    std::vector<float> CloudVisibility() const;
    /// The corridor the clouds keep out of (empty before a level's curve is known).
    const ViewCorridor& corridor() const { return corridor_; }

private:
    struct Cloud {
        Ref<GameObject> object;
        Ref<MeshRenderer> renderer;
        std::shared_ptr<Material> solid, faded;
        float visibility = 1.0f;
    };
    void Spawn();
    void ApplyVisibility(Cloud& c);

    Ref<Transform> tr;
    std::vector<Cloud> clouds_;
    ViewCorridor corridor_;
    Ref<SplineCurve> corridorCurve_;
};
