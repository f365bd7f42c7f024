#include "CharacterSkins.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "RunLook.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorCondition.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using engine::Animator;
using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::AnimatorLayer;
using engine::GameObject;
using engine::Matrix4;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Quat;
using engine::Rgba;
using engine::Transform;
using engine::Vec3;
namespace Mathf = engine::Mathf;

namespace {
using Piece = Mesh::CombineInstance;

// Scale is applied first, then rotation, then the move, so size runs along the shape's own axes
// and at is where its origin ends up in the figure.
Piece Part(const std::shared_ptr<Mesh>& shape, Vec3 at, Vec3 size, Rgba color, Vec3 euler = {}) {
    return Piece{shape, Matrix4::TRS(at, Quat::Euler(euler), size), color};
}

// The primitives are created on first use and then shared as sources for merging.
const std::shared_ptr<Mesh>& CubeMesh() {
    static auto m = Mesh::Cube();
    return m;
}
const std::shared_ptr<Mesh>& SphereMesh() {
    static auto m = Mesh::Sphere(10);
    return m;
}
const std::shared_ptr<Mesh>& ConeMesh() {
    static auto m = Mesh::Cone(8);
    return m;
}

// Proportions of stage 0; later stages scale the whole figure.
constexpr float kHip = 0.9f;        // hip height
constexpr float kShoulder = 1.55f;  // shoulder height

// Gives 1.0, 1.15 and 1.3 for stages 0, 1 and 2.
float StageScale(int stage) { return 1.0f + 0.15f * static_cast<float>(stage); }

// Each kind's own mark, added to the body from stage 1 on.
void AddKindMark(std::vector<Piece>& out, PortalFusion kind, int stage, bool onBack) {
    Rgba c = RunLook::KindColor(kind);
    Rgba shade = RunLook::KindShade(kind);
    // Only the sizes grow at the top stage; the positions below stay put, so the larger pieces
    // spread around the same centres.
    float grow = stage >= 2 ? 1.4f : 1.0f;
    switch (kind) {
        case PortalFusion::Human:
            break;
        case PortalFusion::Fire:
            // Flames rising from the head.
            for (int i = -1; i <= 1; ++i)
                out.push_back(Part(ConeMesh(), {0.15f * i, 2.15f + 0.05f * (i == 0), -0.02f},
                                   Vec3{0.22f, 0.5f, 0.22f} * grow, i == 0 ? Rgba{1, 0.85f, 0.2f, 1} : c,
                                   {0, 0, -20.0f * i}));
            break;
        case PortalFusion::Heart:
            // A heart on the chest (or the back for the second mark).
            {
                // The sign of z picks chest or back. Without it, two marks on one body would sit
                // in the same place.
                float z = onBack ? -0.26f : 0.26f;
                out.push_back(Part(SphereMesh(), {-0.09f, 1.3f, z}, Vec3{0.2f, 0.2f, 0.1f} * grow, c));
                out.push_back(Part(SphereMesh(), {0.09f, 1.3f, z}, Vec3{0.2f, 0.2f, 0.1f} * grow, c));
                // The half turn about z points the cone downwards, closing the heart below its two
                // round lobes.
                out.push_back(Part(ConeMesh(), {0, 1.17f, z}, Vec3{0.3f, 0.22f, 0.1f} * grow, c, {0, 0, 180}));
            }
            break;
        case PortalFusion::Thunder:
            // Jagged spikes on both shoulders.
            for (int side : {-1, 1}) {
                // Multiplying both the offset and the tilt by side makes the left and right spikes
                // mirror images.
                out.push_back(Part(ConeMesh(), {0.42f * side, 1.75f, 0}, Vec3{0.16f, 0.45f, 0.16f} * grow, c,
                                   {0, 0, -30.0f * side}));
                out.push_back(Part(ConeMesh(), {0.3f * side, 1.85f, -0.1f}, Vec3{0.12f, 0.35f, 0.12f} * grow, shade,
                                   {0, 0, 25.0f * side}));
            }
            break;
        case PortalFusion::Water:
            // A fin down the back.
            out.push_back(Part(SphereMesh(), {0, 1.35f, -0.3f}, Vec3{0.08f, 0.7f, 0.45f} * grow, c));
            out.push_back(Part(ConeMesh(), {0, 1.85f, -0.15f}, Vec3{0.08f, 0.35f, 0.3f} * grow, shade, {-30, 0, 0}));
            break;
    }
}

// Merges the trunk, head, face and stage ornaments into one mesh, once per form and stage. The
// order of the kinds matters: b colours the torso and a the head, so (a, b) and (b, a) are
// separate cache entries.
std::shared_ptr<Mesh> BodyMesh(PortalFusion a, PortalFusion b, int stage) {
    static std::map<std::tuple<int, int, int>, std::shared_ptr<Mesh>> cache;
    auto key = std::make_tuple(static_cast<int>(a), static_cast<int>(b), stage);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    bool human = a == PortalFusion::Human && b == PortalFusion::Human;
    Rgba torso = human ? RunLook::KindShade(PortalFusion::Human) : RunLook::KindColor(b);
    Rgba head = RunLook::KindColor(a == PortalFusion::Human ? (human ? a : b) : a);
    // A half-human form keeps a tinted head: 55% of b's colour and 45% of the human one. This
    // replaces the plain b colour chosen on the line above.
    if (!human && a == PortalFusion::Human) head = Rgba::Lerp(RunLook::KindColor(b), RunLook::KindColor(a), 0.45f);
    std::vector<Piece> parts;
    // Monsters get 1.12, 1.24 and 1.36 at stages 0 to 2. Only width and depth use it, so the hip
    // and shoulder heights still fit the limbs.
    float bulk = human ? 1.0f : 1.0f + 0.12f * static_cast<float>(stage + 1);
    parts.push_back(Part(CubeMesh(), {0, 1.22f, 0}, {0.72f * bulk, 0.8f, 0.46f * bulk}, torso));
    parts.push_back(Part(CubeMesh(), {0, 0.88f, 0}, {0.62f * bulk, 0.14f, 0.42f * bulk}, RunLook::KindShade(b)));
    parts.push_back(Part(SphereMesh(), {0, 1.86f, 0}, Vec3{0.52f, 0.52f, 0.52f} * (human ? 1.0f : 1.08f), head));
    if (!human) {
        // Eyes that glow for monsters; bigger and brighter with the stage.
        Rgba eye = stage >= 1 ? Rgba{1, 1, 0.7f, 1} : Rgba{1, 1, 1, 1};
        // Eye size grows from 0.1 to 0.12 to 0.14 across, by 20% of the base per stage.
        for (int side : {-1, 1})
            parts.push_back(
                Part(SphereMesh(), {0.11f * side, 1.9f, 0.24f}, Vec3{0.1f, 0.1f, 0.06f} * (1 + 0.2f * stage), eye));
        // A monster's jaw.
        parts.push_back(Part(CubeMesh(), {0, 1.7f, 0.2f}, {0.3f, 0.08f, 0.12f}, RunLook::KindShade(b)));
    } else {
        for (int side : {-1, 1})
            parts.push_back(
                Part(SphereMesh(), {0.1f * side, 1.9f, 0.24f}, {0.07f, 0.07f, 0.04f}, {0.1f, 0.1f, 0.1f, 1}));
        parts.push_back(Part(CubeMesh(), {0, 2.1f, -0.03f}, {0.5f, 0.12f, 0.48f}, {0.35f, 0.22f, 0.12f, 1}));  // hair
    }
    // A form of two equal kinds gets its mark once. Otherwise b's mark comes first and a's second
    // with onBack set, which only the heart uses. A Human kind adds nothing.
    if (stage >= 1) {
        AddKindMark(parts, b, stage, false);
        if (a != b) AddKindMark(parts, a, stage, true);
    }
    if (stage >= 2) {
        // The top stage: a crown of spikes, shoulder plates and a tail.
        Rgba crown = RunLook::KindShade(b);
        // The spikes stand at -60, -30, 0, 30 and 60 degrees on an arc behind the head's centre.
        // The middle one sits at z = -0.22 + 0.05 = -0.17, the outer ones at x = ±0.19 and z =
        // -0.06.
        for (int i = 0; i < 5; ++i) {
            float ang = -60.0f + 30.0f * static_cast<float>(i);
            float r = ang * Mathf::Deg2Rad;
            parts.push_back(Part(ConeMesh(), {0.22f * std::sin(r), 2.2f, -0.22f * std::cos(r) + 0.05f},
                                 {0.12f, 0.3f, 0.12f}, crown, {-20, ang, 0}));
        }
        for (int side : {-1, 1})
            parts.push_back(Part(SphereMesh(), {0.48f * side, 1.6f, 0}, {0.36f, 0.26f, 0.4f},
                                 RunLook::KindShade(a == PortalFusion::Human ? b : a)));
        parts.push_back(Part(ConeMesh(), {0, 0.85f, -0.5f}, {0.2f, 0.7f, 0.2f}, torso, {-70, 0, 0}));
    }
    auto mesh = Mesh::Combine(
        parts, "Body " + std::string(PortalFusionName(a)) + "+" + PortalFusionName(b) + " " + std::to_string(stage));
    cache[key] = mesh;
    return mesh;
}

std::shared_ptr<Mesh> LimbMesh(Rgba color, float length, float thickness, Rgba endColor) {
    static std::map<std::tuple<float, float, float, float, float>, std::shared_ptr<Mesh>> cache;
    auto key = std::make_tuple(color.r, color.g, color.b, length, thickness);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::vector<Piece> parts;
    // Hangs down from its joint at the origin.
    parts.push_back(Part(CubeMesh(), {0, -length * 0.5f, 0}, {thickness, length, thickness}, color));
    // The end block is wider and deeper than the limb and shifted slightly forward, so it stands
    // out as a hand or foot.
    parts.push_back(
        Part(CubeMesh(), {0, -length, 0.04f}, {thickness * 1.1f, thickness * 0.6f, thickness * 1.4f}, endColor));
    auto mesh = Mesh::Combine(parts, "Limb");
    cache[key] = mesh;
    return mesh;
}

// The child's origin is the point it turns about, so at has to be the joint and not the middle of
// the mesh.
GameObject* MeshChild(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh, Vec3 at) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->SetSharedMaterial(RunLook::Figure());
    return go;
}

// ---- motions ----

// The posed parts of one skin, found in one pass over the pivot's children instead of a path
// search per part: every animator step poses them all.
struct Rig {
    Transform* pivot = nullptr;
    Transform* armL = nullptr;
    Transform* armR = nullptr;
    Transform* legL = nullptr;
    Transform* legR = nullptr;
};
Rig FindRig(const Transform& root) {
    Rig rig;
    rig.pivot = root.Find("Pivot");
    if (!rig.pivot) return rig;
    for (Transform* c : rig.pivot->children()) {
        const std::string& name = c->gameObject()->name;
        Transform** slot = name == "ArmL"   ? &rig.armL
                           : name == "ArmR" ? &rig.armR
                           : name == "LegL" ? &rig.legL
                           : name == "LegR" ? &rig.legR
                                            : nullptr;
        if (slot && !*slot) *slot = c;
    }
    return rig;
}

// The rig of the skin posed last. One skin plays at a time, so the pass over the pivot's
// children runs again only when another skin plays or a hierarchy anywhere changes (an object
// made, freed, moved to another parent, shown or hidden; a freed skin's address, reused, can
// so never be mistaken for it). A part renamed in place is not noticed: skins never rename.
const Rig& RigOf(const Transform& root) {
    static const Transform* rigRoot = nullptr;
    static uint64_t rigStructure = 0;
    static Rig rig;
    const uint64_t structure = GameObject::structureChanges();
    if (rigRoot != &root || rigStructure != structure) {
        rig = FindRig(root);
        rigRoot = &root;
        rigStructure = structure;
    }
    return rig;
}

// Quat::Euler of the last angles one call site asked for, bit for bit: the lean holds still
// while the limbs swing.
class EulerMemo {
public:
    Quat operator()(float x, float y, float z) {
        const float in[3] = {x, y, z};
        if (!known_ || std::memcmp(in, angles_, sizeof in) != 0) {
            std::memcpy(angles_, in, sizeof in);
            rotation_ = Quat::Euler(x, y, z);
            known_ = true;
        }
        return rotation_;
    }

private:
    bool known_ = false;
    float angles_[3] = {};
    Quat rotation_{};
};

using HalfTurn = Quat::HalfTurn;

// The half turns of a pair of limbs, the second worked out from the first where the motions
// make them equal or mirrored (a stride swings one arm forward by as much as the other back).
// Sine is odd and cosine even, bit for bit, for angles short of 90 degrees; a zero is left to
// Quat::Half, whose zero's sine has no sign to mirror.
// A float's bits (the web build's standard library has no std::bit_cast).
uint32_t BitsOf(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

void PairHalves(float first, float second, HalfTurn& a, HalfTurn& b) {
    a = Quat::Half(first);
    const uint32_t f = BitsOf(first), g = BitsOf(second);
    if (g == f)
        b = a;
    else if (g == (f ^ 0x80000000u) && first != 0.0f && std::fabs(first) < 90.0f)
        b = {-a.s, a.c};
    else
        b = Quat::Half(second);
}

bool SameBits(Quat a, Quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void Pose(Transform* t, Quat target, float weight) {
    if (t) t->SetLocalRotation(Quat::Lerp(t->localRotation(), target, weight));
}
// Each limb swings about x; the arms stand out from the body by a fixed tilt about z.
void PoseLimbs(const Rig& rig, float armL, float armR, float legL, float legR, float weight) {
    static const HalfTurn still = Quat::Half(0), outL = Quat::Half(8), outR = Quat::Half(-8);
    // A leg at rest (a plain zero, as Quat::Half takes it) turns by the identity, worked out once.
    // One that already rests there stays untouched: the blend of the identity with itself, and
    // its normalising, give the identity's very bits again, so the write would change nothing.
    static const Quat rest = Quat::Euler(still, still, still);
    auto poseLeg = [weight](Transform* t, float angle, HalfTurn h) {
        if (BitsOf(angle) != 0) return Pose(t, Quat::Euler(h, still, still), weight);
        if (t && !std::isnan(weight) && SameBits(t->localRotation(), rest)) return;
        Pose(t, rest, weight);
    };
    HalfTurn aL, aR, lL, lR;
    PairHalves(armL, armR, aL, aR);
    PairHalves(legL, legR, lL, lR);
    Pose(rig.armL, Quat::Euler(aL, still, outL), weight);
    Pose(rig.armR, Quat::Euler(aR, still, outR), weight);
    poseLeg(rig.legL, legL, lL);
    poseLeg(rig.legR, legR, lR);
}
void PosePivot(const Rig& rig, float lift, float tilt, float weight) {
    static EulerMemo lean;
    if (Transform* p = rig.pivot) {
        p->SetLocalPosition(Vec3::Lerp(p->localPosition(), {0, lift, 0}, weight));
        p->SetLocalRotation(Quat::Lerp(p->localRotation(), lean(tilt, 0, 0), weight));
    }
}

void IdleMotion(Transform& root, float t, float w) {
    const Rig& rig = RigOf(root);
    float breathe = std::sin(t * 2 * Mathf::PI);
    PoseLimbs(rig, 4 * breathe, -4 * breathe, 0, 0, w);
    PosePivot(rig, 0.02f * breathe, 0, w);
}
void RunMotion(Transform& root, float t, float w) {
    const Rig& rig = RigOf(root);
    float s = std::sin(t * 2 * Mathf::PI);
    PoseLimbs(rig, 40 * s, -40 * s, -45 * s, 45 * s, w);
    PosePivot(rig, 0.08f * std::fabs(std::cos(t * 2 * Mathf::PI)), 8, w);
}
void AttackMotion(Transform& root, float t, float w) {
    const Rig& rig = RigOf(root);
    // Two blows per cycle, one with each arm.
    float left = std::fmax(0.0f, std::sin(t * 2 * Mathf::PI));
    float right = std::fmax(0.0f, -std::sin(t * 2 * Mathf::PI));
    PoseLimbs(rig, -100 * left, -100 * right, -15, 15, w);
    PosePivot(rig, 0, 12, w);
}
void CollectMotion(Transform& root, float t, float w) {
    const Rig& rig = RigOf(root);
    float up = std::sin(Mathf::Clamp01(t) * Mathf::PI);
    PoseLimbs(rig, -160 * up, -160 * up, 0, 0, w);
    PosePivot(rig, 0.25f * up, 0, w);
}
void DieMotion(Transform& root, float t, float w) {
    const Rig& rig = RigOf(root);
    float k = Mathf::SmoothStep(0, 1, t);
    PoseLimbs(rig, -150 * k, -150 * k, -10 * k, 10 * k, w);
    PosePivot(rig, 0.1f * k, -85 * k, w);
}
}  // namespace

// Gives 2.2, 2.53 and 2.86 for the three stages; stage isn't clamped here as it is in Build.
float CharacterSkins::Height(int stage) { return 2.2f * StageScale(stage); }

std::shared_ptr<const AnimatorController> CharacterSkins::Controller() {
    static std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("Character");
        c->AddFloat("run").AddBool("attack").AddBool("collect").AddBool("die");
        AnimatorLayer& layer = c->AddLayer("Base");
        layer.AddState("Idle", 1.6f, true, IdleMotion);
        layer.AddState("Run", 0.55f, true, RunMotion);
        layer.AddState("Attack", 0.32f, true, AttackMotion);
        layer.AddState("Collect", 0.4f, false, CollectMotion);
        layer.AddState("Die", 0.8f, false, DieMotion);
        layer.defaultState = "Idle";
        // Blows land at the peak of each arm's swing.
        layer.FindState("Attack")->AddEvent(0.25f, "AnimAttack").AddEvent(0.75f, "AnimAttack");

        auto& idle = *layer.FindState("Idle");
        idle.AddTransition("Run").When(AnimatorCondition::Greater("run", 0.5f)).Duration(0.1f);
        idle.AddTransition("Attack").When(AnimatorCondition::If("attack")).Duration(0.05f);
        idle.AddTransition("Collect").When(AnimatorCondition::If("collect")).Duration(0.05f);
        auto& run = *layer.FindState("Run");
        run.AddTransition("Attack").When(AnimatorCondition::If("attack")).Duration(0.05f);
        run.AddTransition("Collect").When(AnimatorCondition::If("collect")).Duration(0.05f);
        // Both run tests are strict, so a value of exactly 0.5 leaves Idle and Run where they are.
        run.AddTransition("Idle").When(AnimatorCondition::Less("run", 0.5f)).Duration(0.15f);
        auto& atk = *layer.FindState("Attack");
        atk.AddTransition("Run")
            .When(AnimatorCondition::IfNot("attack"))
            .When(AnimatorCondition::Greater("run", 0.5f))
            .Duration(0.1f);
        atk.AddTransition("Idle")
            .When(AnimatorCondition::IfNot("attack"))
            .When(AnimatorCondition::Less("run", 0.5f))
            .Duration(0.1f);
        auto& col = *layer.FindState("Collect");
        // Attack may cut a collect short while its flag is still set; the two transitions below
        // wait until the flag is cleared.
        col.AddTransition("Attack").When(AnimatorCondition::If("attack")).Duration(0.05f);
        col.AddTransition("Run")
            .When(AnimatorCondition::IfNot("collect"))
            .When(AnimatorCondition::Greater("run", 0.5f))
            .Duration(0.1f);
        col.AddTransition("Idle")
            .When(AnimatorCondition::IfNot("collect"))
            .When(AnimatorCondition::Less("run", 0.5f))
            .Duration(0.1f);
        // Die can be entered from elsewhere, but no transition out of it is added, so it is the
        // final state.
        layer.AddAnyStateTransition("Die").When(AnimatorCondition::If("die")).Duration(0.1f);
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

GameObject* CharacterSkins::Build(PortalFusion fus1, PortalFusion fus2, int stage, Transform* parent) {
    // Clamped before use, since the name, the scale and the mesh choice all depend on it.
    stage = Mathf::Clamp(stage, 0, 2);
    std::string name = std::string(PortalFusionName(fus1)) + "+" + PortalFusionName(fus2) + " " + std::to_string(stage);
    GameObject* skin = GameObject::Create(name, parent);
    float s = StageScale(stage);
    skin->transform()->SetLocalScale({s, s, s});
    // The motions overwrite the pivot's position and rotation, so the stage scale is kept on the
    // parent instead.
    GameObject* pivot = GameObject::Create("Pivot", skin->transform());

    bool human = fus1 == PortalFusion::Human && fus2 == PortalFusion::Human;
    MeshChild("Body", pivot->transform(), BodyMesh(fus1, fus2, stage), {});
    Rgba arm = human ? RunLook::KindColor(PortalFusion::Human) : RunLook::KindColor(fus2);
    Rgba leg = human ? Rgba{0.16f, 0.2f, 0.4f, 1} : RunLook::KindShade(fus2);
    float thick = human ? 0.2f : 0.24f + 0.04f * static_cast<float>(stage);
    auto armMesh = LimbMesh(arm, 0.68f, thick, RunLook::KindShade(fus1 == PortalFusion::Human ? fus2 : fus1));
    // The leg is 0.85 long from a hip at 0.9, which puts the foot's centre 0.05 above the skin's
    // origin.
    auto legMesh = LimbMesh(leg, kHip - 0.05f, thick + 0.04f, {0.15f, 0.12f, 0.12f, 1});
    // Moves the arms out to 0.51, 0.56 and 0.61 as the monster's torso widens with the stage.
    float shoulder = human ? 0.46f : 0.46f + 0.05f * static_cast<float>(stage + 1);
    MeshChild("ArmL", pivot->transform(), armMesh, {-shoulder, kShoulder, 0});
    MeshChild("ArmR", pivot->transform(), armMesh, {shoulder, kShoulder, 0});
    MeshChild("LegL", pivot->transform(), legMesh, {-0.18f, kHip, 0});
    MeshChild("LegR", pivot->transform(), legMesh, {0.18f, kHip, 0});

    // The animator sits directly above Pivot, where the motions' "Pivot/..." paths begin.
    auto* animator = skin->AddComponent<Animator>();
    animator->controller = Controller();
    skin->SetActive(false);
    return skin;
}
