#pragma once
// A building on the track: a health number shown on a small display above it and a stack of
// floors built at run time. The character pressing against it costs both sides 1 health a
// blow; every 4 health lost bursts the bottom floor into debris and the floors above slide
// down; at 0 the last floor bursts, the display fades and the character runs on.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"

namespace engine {
class Collider;
class Material;
class MeshRenderer;
class TextMesh;
class Transform;
struct Prefab;
}  // namespace engine

using engine::Collider;
using engine::Component;
using engine::Material;
using engine::MeshRenderer;
using engine::Prefab;
using engine::Ref;
using engine::Rgba;
using engine::TextMesh;
using engine::Transform;
using engine::Vec3;

class BruchScript;

class BuildingScript : public Component {
public:
    /// (editor) The building's health; 0 means a random 2 to 59.
    int32_t health = 0;
    /// (editor) Both show health.
    Ref<TextMesh> txt;
    Ref<TextMesh> txt2;
    /// (editor) One floor: its root carries a BruchScript and a mesh renderer.
    const Prefab* pref = nullptr;
    /// The floors still standing, bottom first. Owned by the building.
    std::vector<Ref<BruchScript>> stage;
    /// Local resting position of each storey slot, lowest first. Never shrinks.
    std::vector<Vec3> v3s;
    /// (editor) The display, which follows the top floor.
    Ref<Transform> trHealth;
    /// (editor) Parts of the display tinted by health.
    Ref<MeshRenderer> healthBack;
    Ref<MeshRenderer> healthArrow;
    /// (editor) Read by no behaviour.
    std::vector<std::shared_ptr<Material>> mats;
    /// (editor) The contact volume (tagged "Building"); off once the building breaks.
    Ref<Collider> col;
    /// Every building under the same parent, this one included (found before the first frame).
    std::vector<Ref<BuildingScript>> allBuildings;

    /// Health per floor.
    static constexpr int32_t kHealthPerFloor = 4;
    /// A building left at health 0 rolls its health from this range at its first frame.
    static constexpr int32_t kRandomLowest = 2, kRandomHighest = 59;

    /// Takes dmg health: tint, texts, floors that reach their threshold burst, and at 0 the
    /// building breaks.
    void GetDamage(int dmg);
    /// Fever: bursts every floor at once (a quarter of the debris) and breaks the building.
    void DestroyDirect();
    /// Bursts every floor whose threshold the health has reached, bottom first.
    void CheckBurchs();
    /// Fade-out of the display after the break.
    void FadeAway();
    /// Tints the display from green (weak) to red (40 health or more).
    void ChangeColor();

    bool broken() const { return broken_; }
    /// Opacity of the display (1 until it fades after the break).
    float displayAlpha() const { return alpha_; }
    /// The display colour for a health value.
    static Rgba HealthColor(int32_t health);

    /// Finds its group, rolls a random health for 0, builds and colours its floors.
    void Start() override;
    /// Display follow, floors sliding down, display fade.
    void Update() override;

private:
    void Broke();
    void HoldStill();
    void SetTexts();
    void ApplyDisplayAlpha();

    int32_t d_ = kHealthPerFloor;
    bool fad_ = false;
    float fTime_ = 0.0f;
    float alpha_ = 1.0f;
    bool broken_ = false;
    Rgba tint_ = Rgba::white();
};
