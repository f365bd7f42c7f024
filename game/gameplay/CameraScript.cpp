#include "CameraScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "DebugScript.h"
#include "PlayerScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Maths.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/shell/ShellLinks.h"
#include "game/track/EndEnemy.h"
#include "game/track/EndPlatte.h"

using engine::Bounds;
using engine::Camera;
using engine::MeshRenderer;
using engine::Quat;
using engine::Rgba;
using engine::Rigidbody;
using engine::Time;
using engine::Transform;
using engine::Vec3;
namespace Mathf = engine::Mathf;
namespace Maths = engine::Maths;

namespace {
using CameraType = CameraScript::CameraType;

std::optional<Vec3> EnemyHipPosition() {
    if (EndEnemy* enemy = EndEnemy::scr.get())
        if (Rigidbody* hip = enemy->hip.get()) return hip->transform()->position();
    return std::nullopt;
}

// Bounds::Encapsulate of whole boxes, the three axes in the lanes of one vector (the fourth is
// zero): each lane does exactly the float steps of its axis, the box's min then its max taken in
// as Bounds::Encapsulate(Vec3) does, std::min and std::max as they pick.
class BoxUnion {
public:
    explicit BoxUnion(const Bounds& b) : centre_(Load(b.center)), extents_(Load(b.extents)) {}
    void Encapsulate(const Bounds& b) {
        const Lanes c = Load(b.center), e = Load(b.extents);
        Grow(c - e);
        Grow(c + e);
    }
    Bounds bounds() const {
        Bounds out;
        out.center = {centre_[0], centre_[1], centre_[2]};
        out.extents = {extents_[0], extents_[1], extents_[2]};
        return out;
    }

private:
    using Lanes = float __attribute__((vector_size(16)));
    using Mask = int32_t __attribute__((vector_size(16)));
    static Lanes Load(Vec3 v) { return Lanes{v.x, v.y, v.z, 0.0f}; }
    static Lanes Pick(Mask take, Lanes a, Lanes b) {  // a where take is set, b elsewhere
        return reinterpret_cast<Lanes>((reinterpret_cast<Mask>(a) & take) | (reinterpret_cast<Mask>(b) & ~take));
    }
    void Grow(Lanes p) {
        const Lanes lo = centre_ - extents_, hi = centre_ + extents_;
        const Lanes newLo = Pick(p < lo, p, lo);  // std::min(lo, p)
        const Lanes newHi = Pick(hi < p, p, hi);  // std::max(hi, p)
        centre_ = (newLo + newHi) * 0.5f;
        extents_ = (newHi - newLo) * 0.5f;
    }
    Lanes centre_, extents_;
};

// The character's visible body in the world: its shown meshes, or a small box at its place.
Bounds CharacterBody(const PlayerScript& player, KeptRendererTree& tree) {
    BoxUnion body(Bounds(player.tr->position(), {1.2f, 1.2f, 1.2f}));
    for (MeshRenderer* r : tree.Renderers(*player.gameObject()))
        if (r->isVisible()) body.Encapsulate(r->bounds());
    return body.bounds();
}

// How much a transform's own turn and scale can lengthen a vector: Matrix4::TRS turns by
// (1 - n) I + n R for a quaternion of squared length n (R the turn of the unit one), which is
// at most max(1, 2n - 1) long, and then scales its columns.
float Stretch(const Transform& t) {
    const Quat q = t.localRotation();
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    const Vec3 s = t.localScale();
    return std::max(1.0f, 2.0f * n - 1.0f) * std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
}

// Slack for the float steps of the world matrices and boxes (well under a millimetre where the
// levels lie), taken generously.
float Slack(Vec3 at) { return 0.01f + 1e-4f * std::max(std::fabs(at.x), std::max(std::fabs(at.y), std::fabs(at.z))); }

// A cube about the character's place holding everything CharacterBody can return: every shown
// mesh's box lies within the sum of its parents' offsets, each lengthened by the turns and
// scales above it, of the place. It reads only local values, while the body makes every world
// matrix below the character (they all move each step).
std::optional<Bounds> CharacterReach(const PlayerScript& player, KeptRendererTree& tree) {
    const Transform* root = player.gameObject()->transform();
    if (player.tr.get() != root) return std::nullopt;
    float farthest = 0.0f;
    // Renderers on one object's children come in a row: their parents' chain is walked once,
    // with the farthest of them (the sum grows with what it starts from).
    const Transform* parent = nullptr;
    float fromParent = 0.0f;
    auto walkUp = [&]() {
        const Transform* t = parent;
        float reach = fromParent;
        for (; t && t != root; t = t->parent()) reach = t->localPosition().magnitude() + Stretch(*t) * reach;
        if (!t) return false;
        farthest = std::max(farthest, reach);
        return true;
    };
    for (const MeshRenderer* r : tree.Renderers(*player.gameObject())) {
        if (!r->isVisible()) continue;
        const Bounds& local = r->mesh->bounds();
        const float own = local.center.magnitude() + local.extents.magnitude();
        const Transform* t = r->transform();
        if (t == root) {
            farthest = std::max(farthest, own);
            continue;
        }
        const float reach = t->localPosition().magnitude() + Stretch(*t) * own;
        if (t->parent() != parent) {
            if (parent && !walkUp()) return std::nullopt;
            parent = t->parent();
            fromParent = reach;
        } else {
            fromParent = std::max(fromParent, reach);
        }
    }
    if (parent && !walkUp()) return std::nullopt;
    for (const Transform* t = root; t; t = t->parent()) farthest *= Stretch(*t);
    const Vec3 at = root->position();
    // The body starts as a 1.2 cube about the place.
    const float half = std::max(0.6f, farthest) * 1.001f + Slack(at);
    return Bounds(at, Vec3{2.0f * half, 2.0f * half, 2.0f * half});
}

Transform* FollowedTransform(CameraType type) {
    if (type == CameraType::EndPlatte) {
        EndPlatte* platform = EndPlatte::platte.get();
        return platform ? platform->transform() : nullptr;
    }
    PlayerScript* player = PlayerScript::scr.get();
    return player ? player->tr.get() : nullptr;
}
}  // namespace

Bounds CameraScript::Body(const PlayerScript& player) const {
    // One step asks for the body up to three times, and nothing moves in between.
    if (!inStep_) return CharacterBody(player, bodyTree_);
    if (!stepBody_) stepBody_ = CharacterBody(player, bodyTree_);
    return *stepBody_;
}

const std::optional<Bounds>& CameraScript::BodyReach(const PlayerScript& player) const {
    if (inStep_ && stepReachKnown_) return stepReach_;
    stepReach_ = CharacterReach(player, bodyTree_);
    stepReachKnown_ = inStep_;
    return stepReach_;
}

Camera* CameraScript::OwnCamera() const {
    if (!camera_) camera_ = gameObject()->GetComponent<Camera>();
    return camera_.get();
}

float CameraScript::HalfViewTan(float fieldOfView) const {
    if (!(halfViewTanFor_ && *halfViewTanFor_ == fieldOfView)) {
        halfViewTan_ = Maths::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        halfViewTanFor_ = fieldOfView;
    }
    return halfViewTan_;
}

Quat CameraScript::PoseRotation(Vec3 euler) const {
    if (!poseRotationFor_ ||
        !(poseRotationFor_->x == euler.x && poseRotationFor_->y == euler.y && poseRotationFor_->z == euler.z)) {
        poseRotation_ = Quat::Euler(euler);
        poseRotationFor_ = euler;
    }
    return poseRotation_;
}

void CameraScript::Awake() {
    scr = this;
    ShellLinks::cameraFollow.Set(this, [] { SetCamera(CameraType::Follow); });
}

void CameraScript::OnDestroy() {
    if (scr == this) scr = nullptr;
}

void CameraScript::Start() {
    tr = transform();
    SetCamera(CameraType::Start);
    if (Camera* cam = gameObject()->GetComponent<Camera>()) {
        cam->fieldOfView = static_cast<float>(DebugScript::fov);
        cam->clearFlags = DebugScript::bg == 0 ? Camera::ClearFlags::Skybox : Camera::ClearFlags::SolidColor;
        // With the sky box the colour is set but not seen.
        cam->backgroundColor = DebugScript::bg == 1 ? Rgba{0, 1, 0, 1} : Rgba{0, 0, 1, 1};
    }
}

void CameraScript::SetCamera(CameraType type) {
    CameraScript* rig = scr.get();
    if (!rig) return;
    for (const CameraValues& values : rig->cameraValues)
        if (values.type == type) {
            rig->currentValues = values;
            return;
        }
}

std::optional<Vec3> CameraScript::DesiredPosition() const {
    if (!currentValues) return std::nullopt;
    const CameraValues& pose = *currentValues;
    switch (pose.type) {
        case CameraType::None:
            return std::nullopt;
        case CameraType::End: {
            std::optional<Vec3> hip = EnemyHipPosition();
            if (!hip) return std::nullopt;
            PlayerScript* player = PlayerScript::scr.get();
            if (!player || !player->tr) return *hip + pose.pos;
            const Vec3 from = *hip + pose.pos;
            // Once the enemy is well away from the monster the sight is clear without measuring it.
            if (SightSurelyClear(from, *hip, BodyReach(*player))) return from;
            return ClearSightOver(from, *hip, Body(*player));
        }
        case CameraType::Follow: {
            Transform* followed = FollowedTransform(pose.type);
            if (!followed) return std::nullopt;
            PlayerScript* player = PlayerScript::scr.get();
            float health = player ? static_cast<float>(player->health) : 0.0f;
            Vec3 p = followed->position();
            // Half the sideways motion keeps the road centred while the character weaves; a
            // bigger monster needs a wider view, one unit back per 20 health.
            Vec3 desired = Vec3{0.5f * p.x, p.y, p.z} + pose.pos + pose.pos.normalized() * (health / 20.0f);
            if (!player || !player->tr) return desired;
            const Bounds body = Body(*player);
            return KeepInView(ClearViewAhead(desired, pose, body), body);
        }
        default: {
            Transform* followed = FollowedTransform(pose.type);
            if (!followed) return std::nullopt;
            Vec3 desired = followed->position() + pose.pos;
            if (pose.type == CameraType::EndTackle)
                if (std::optional<Vec3> side = TackleSideView(pose)) return side;
            // The running views behind the character keep the road ahead in sight as it grows.
            if (pose.type == CameraType::Fever || pose.type == CameraType::TackleRun)
                desired = ClearViewAhead(desired, pose);
            return desired;
        }
    }
}

namespace {
// The run's own frame at the tackle: from the character toward the enemy, level, and the side
// to its right. Empty without both or when they stand on one spot.
struct TackleFrame {
    Vec3 character, enemy, ahead, side;
};
std::optional<TackleFrame> CurrentTackleFrame() {
    PlayerScript* player = PlayerScript::scr.get();
    EndEnemy* enemy = EndEnemy::scr.get();
    if (!player || !player->tr || !enemy || !enemy->tr) return std::nullopt;
    TackleFrame f{player->tr->position(), enemy->tr->position(), {}, {}};
    Vec3 ahead = f.enemy - f.character;
    ahead.y = 0.0f;
    if (ahead.sqrMagnitude() < 1e-4f) return std::nullopt;
    f.ahead = ahead.normalized();
    f.side = Vec3::Cross(Vec3::up(), f.ahead);
    return f;
}

// Whether the segment from a to b passes through the box (slab test).
bool SegmentHitsBox(Vec3 a, Vec3 b, const Bounds& box) {
    const Vec3 lo = box.min(), hi = box.max();
    const float from[3] = {a.x, a.y, a.z}, d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    float enter = 0.0f, leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-6f) {
            if (from[i] < l[i] || from[i] > h[i]) return false;
            continue;
        }
        float t0 = (l[i] - from[i]) / d[i], t1 = (h[i] - from[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}
}  // namespace

namespace {
// Distance from a point to a box, zero inside.
float DistanceToBox(Vec3 p, const Bounds& box) {
    const Vec3 d = p - box.center;
    const Vec3 out{std::max(0.0f, std::fabs(d.x) - box.extents.x), std::max(0.0f, std::fabs(d.y) - box.extents.y),
                   std::max(0.0f, std::fabs(d.z) - box.extents.z)};
    return out.magnitude();
}
}  // namespace

bool CameraScript::SurelyApart(Vec3 hip, const std::optional<Bounds>& reach, float reaches) {
    // The body's centre lies in the box and its largest half size is at most the box's.
    if (!reach) return false;
    return DistanceToBox(hip, *reach) > reaches * reach->extents.x + 2.0f + Slack(hip);
}

bool CameraScript::SightSurelyClear(Vec3 from, Vec3 target, const std::optional<Bounds>& reach) {
    // Every cover ClearSightOver can build from a body in the box lies in the box grown by the
    // headroom: with the enemy outside that and the sight missing it, the point stays.
    if (!reach) return false;
    const float grow = 2.0f * (kOverHeadClearance + Slack(target) + Slack(from));
    const Bounds wide(reach->center, 2.0f * reach->extents + Vec3{grow, grow, grow});
    return !wide.Contains(target) && !SegmentHitsBox(from, target, wide);
}

bool CameraScript::EnemyNear(Vec3 hip, const Bounds& body, float reaches) {
    const float size = std::max(body.extents.x, std::max(body.extents.y, body.extents.z));
    return (hip - body.center).magnitude() <= reaches * size + 2.0f;
}

Vec3 CameraScript::ClearSightOver(Vec3 desired, Vec3 target, const Bounds& body) {
    // Still inside the body, the enemy cannot be seen from anywhere: no lift helps then. Just
    // out of it, the headroom is left out.
    if (body.Contains(target)) return desired;
    const float room = 2.0f * kOverHeadClearance;
    Bounds cover(body.center, 2.0f * body.extents + Vec3{room, room, room});
    if (cover.Contains(target)) cover = body;
    if (!SegmentHitsBox(desired, target, cover)) return desired;
    // The lowest lift whose sight line clears the box: found by halving between none and one
    // that surely clears (level with the box's top plus its height again).
    float low = 0.0f, high = std::max(1.0f, cover.max().y + (cover.max().y - cover.min().y) - desired.y);
    const Vec3 up = Vec3::up();
    if (SegmentHitsBox(desired + up * high, target, cover)) return desired + up * high;
    for (int i = 0; i < 16; ++i) {
        float mid = 0.5f * (low + high);
        (SegmentHitsBox(desired + up * mid, target, cover) ? low : high) = mid;
    }
    return desired + up * high;
}

std::optional<Vec3> CameraScript::TackleSideView(const CameraValues& pose) {
    // The offset is read in the run's frame (to the side, up, ahead toward the enemy), so the
    // view is square to the tackle wherever the road turns; it backs off with the monster's
    // size as the running view does, one unit per 20 health.
    std::optional<TackleFrame> f = CurrentTackleFrame();
    if (!f) return std::nullopt;
    PlayerScript* player = PlayerScript::scr.get();
    const float health = player ? static_cast<float>(player->health) : 0.0f;
    const Vec3 offset = pose.pos + pose.pos.normalized() * (health / 20.0f);
    return f->character + f->side * offset.x + Vec3::up() * offset.y + f->ahead * offset.z;
}

Quat CameraScript::DesiredRotation(Vec3 position) const {
    const Quat own = PoseRotation(currentValues ? currentValues->rot : Vec3::zero());
    if (!currentValues) return own;
    if (currentValues->type == CameraType::EndTackle) {
        // Square to the tackle: the view centres between the character and the enemy.
        std::optional<TackleFrame> f = CurrentTackleFrame();
        PlayerScript* player = PlayerScript::scr.get();
        if (!f || !player) return own;
        const Bounds body = Body(*player);
        Vec3 between = (body.center + f->enemy) * 0.5f;
        Vec3 look = between - position;
        if (look.sqrMagnitude() < 1e-4f) return own;
        return Quat::LookRotation(look.normalized(), Vec3::up());
    }
    if (currentValues->type != CameraType::End) return own;
    std::optional<Vec3> hip = EnemyHipPosition();
    PlayerScript* player = PlayerScript::scr.get();
    if (!hip || !player || !player->tr) return own;
    // While the enemy is still close to the monster the camera watches the enemy itself
    // (lifted over the monster, the pose's own angle would lose it below the frame); once it
    // is clear, the pose's angle shows the platforms ahead.
    if (SurelyApart(*hip, BodyReach(*player), 2.0f) || !EnemyNear(*hip, Body(*player), 2.0f)) return own;
    Vec3 look = *hip - position;
    if (look.sqrMagnitude() < 1e-4f) return own;
    return Quat::LookRotation(look.normalized(), Vec3::up());
}

Vec3 CameraScript::KeepInView(Vec3 desired) const {
    PlayerScript* player = PlayerScript::scr.get();
    if (!player || !player->tr) return desired;
    return KeepInView(desired, Body(*player));
}

Vec3 CameraScript::KeepInView(Vec3 desired, const Bounds& body) const {
    // Half the sideways motion is not enough for a big monster at the road's edge: when the
    // character's sides would leave the frame, the camera follows it further across.
    Camera* cam = OwnCamera();
    if (!cam) return desired;
    const float halfWidth = std::max(body.extents.x, body.extents.z);
    Transform* own = transform();
    Vec3 right = own->right();
    Vec3 centre = body.center;
    float depth = Vec3::Dot(centre - desired, own->forward());
    if (depth <= 0.5f) return desired;
    float halfView = depth * HalfViewTan(cam->fieldOfView) * cam->aspect();
    // Sideways position of the character's sides relative to the desired camera, in world units.
    float across = Vec3::Dot(centre - desired, right);
    float limit = halfView * kKeepInViewShare;
    if (across + halfWidth > limit)
        desired = desired + right * (across + halfWidth - limit);
    else if (across - halfWidth < -limit)
        desired = desired + right * (across - halfWidth + limit);
    return desired;
}

Vec3 CameraScript::ClearViewAhead(Vec3 desired, const CameraValues& pose) const {
    PlayerScript* player = PlayerScript::scr.get();
    if (!player || !player->tr) return desired;
    return ClearViewAhead(desired, pose, Body(*player));
}

Vec3 CameraScript::ClearViewAhead(Vec3 desired, const CameraValues& pose, const Bounds& body) const {
    // A grown monster close in front of the camera hides the road behind its head: the pose
    // fits the first small character, so the camera rises with the character's height until the
    // ground it hides ends kClearReach beyond its front edge.
    Camera* cam = OwnCamera();
    if (!cam) return desired;
    Vec3 ahead = PoseRotation(pose.rot) * Vec3::forward();
    ahead.y = 0.0f;
    if (ahead.sqrMagnitude() < 1e-4f) return desired;  // looking straight down: nothing is hidden ahead
    ahead = ahead.normalized();
    const float ground = body.min().y;
    const float tall = body.max().y - ground;
    const float reachOfBox = std::fabs(ahead.x) * body.extents.x + std::fabs(ahead.z) * body.extents.z;
    // Horizontal distance from the camera to the character's centre and to its front edge.
    float toCentre = Vec3::Dot(body.center - desired, ahead);
    float toFront = toCentre + reachOfBox;
    if (toCentre <= 0.5f || tall <= 0.0f) return desired;
    // The sight line over the head falls (height - tall) over toFront and meets the ground
    // toFront * tall / (height - tall) beyond the front edge.
    const float needed = tall * (1.0f + toFront / kClearReach);
    const float height = desired.y - ground;
    if (height >= needed) return desired;
    desired.y += needed - height;
    // Looking down more steeply than this would push the character out of the picture's bottom:
    // back off along the view until it is met (the hidden reach grows a little again there).
    const float steepest = (pose.rot.x + kSteepestShare * 0.5f * cam->fieldOfView) * Mathf::Deg2Rad;
    if (steepest > 0.0f && steepest < 1.5f) {
        float least = (desired.y - ground) / Maths::Tan(steepest);
        if (toCentre < least) desired = desired - ahead * (least - toCentre);
    }
    return desired;
}

void CameraScript::FixedUpdate() {
    Transform* own = tr.get();
    if (!own || !currentValues || currentValues->type == CameraType::None) return;
    // The character's body is measured once for the whole step.
    struct StepScope {
        const CameraScript& rig;
        explicit StepScope(const CameraScript& r) : rig(r) {
            rig.inStep_ = true;
            rig.stepBody_.reset();
            rig.stepReachKnown_ = false;
        }
        ~StepScope() {
            rig.inStep_ = false;
            rig.stepBody_.reset();
            rig.stepReachKnown_ = false;
        }
    } scope(*this);
    std::optional<Vec3> desired = DesiredPosition();
    if (!desired) return;

    float scaledStep = Time::fixedDeltaTime;
    // The running phases glide at the same pace in slow motion: a physics step lasts
    // fixedDeltaTime / timeScale seconds of real time.
    float realStep = Time::timeScale > 0.0f ? Time::fixedDeltaTime / Time::timeScale : 0.0f;
    float factor = 0.0f;
    switch (currentValues->type) {
        case CameraType::Start:
        case CameraType::TackleRun:
        case CameraType::EndTackle:
        case CameraType::Follow:
            factor = realStep * 8.0f;
            break;
        case CameraType::End:
            factor = scaledStep * 8.0f;
            break;
        case CameraType::EndPlatte:
        case CameraType::Fever:
            factor = scaledStep * 4.0f;
            break;
        case CameraType::None:
            return;
    }
    factor = Mathf::Clamp01(factor);
    Vec3 current = own->position();
    Vec3 next = current + (*desired - current) * factor;
    float turn = factor;
    if (currentValues->type == CameraType::End) {
        // On the way from the tackle's side view to the flight's, the monster must not come
        // between the camera and the enemy it has just hit: the glide itself keeps over it, and
        // the camera turns quickly onto the enemy.
        std::optional<Vec3> hip = EnemyHipPosition();
        PlayerScript* player = PlayerScript::scr.get();
        if (hip && player && player->tr) {
            // The tackle's side view sees the two apart: it holds until the enemy is clear of
            // the monster, turning after it, and only then glides behind the flight. Far from
            // the monster neither needs its measured body.
            const std::optional<Bounds>& reach = BodyReach(*player);
            if (!SurelyApart(*hip, reach, 1.0f)) {
                const Bounds body = Body(*player);
                next = EnemyNear(*hip, body) ? current : ClearSightOver(next, *hip, body);
            } else if (!SightSurelyClear(next, *hip, reach)) {
                next = ClearSightOver(next, *hip, Body(*player));
            }
        }
        turn = Mathf::Clamp01(4.0f * factor);
    } else if (currentValues->type == CameraType::EndTackle) {
        turn = Mathf::Clamp01(2.0f * factor);
    }
    own->SetPositionAndRotation(next, Quat::Lerp(own->rotation(), DesiredRotation(next), turn));
}
