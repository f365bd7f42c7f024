/*
 * Builds a jointed humanoid figure under a root object from two constant tables of proportions, so
 * one height and one total mass set the whole figure. A first pass over the part table creates an
 * object with a body and a collider for each row; a second pass over the joint table ties each
 * part to its parent. The tables are linked by index: a joint names its parts by their row, and
 * the list of bodies keeps that same order. The parts are all direct children of the root, so only
 * the joints hold them together.
 */
#include "RagdollBuilder.h"

#include <cmath>

#include "BoxCollider.h"
#include "CapsuleCollider.h"
#include "CharacterJoint.h"
#include "HingeJoint.h"
#include "Rigidbody.h"
#include "SphereCollider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Proportions of a standing figure, in fractions of its height: centre of each part, its size,
// and its share of the mass.
enum class PartShape { Box, Sphere, Capsule };
struct PartSpec {
    const char* name;
    PartShape shape;
    Vec3 center;  // x to the figure's right, y up
    Vec3 size;    // box: full size; sphere: x radius; capsule: x radius, y full height
    float massShare;
};

// Row order matters, because kJoints refers to these rows by index and the first row becomes the
// result's hips. The mass shares add up to 1 (0.50 for trunk and head, 0.12 for the arms, 0.38 for
// the legs), so a changed share must be balanced elsewhere or the figure no longer weighs
// totalMass.
constexpr PartSpec kParts[] = {
    {"Hips", PartShape::Box, {0, 0.52f, 0}, {0.20f, 0.10f, 0.12f}, 0.15f},
    {"Spine", PartShape::Box, {0, 0.615f, 0}, {0.18f, 0.09f, 0.11f}, 0.10f},
    {"Chest", PartShape::Box, {0, 0.735f, 0}, {0.22f, 0.15f, 0.12f}, 0.17f},
    {"Head", PartShape::Sphere, {0, 0.90f, 0}, {0.075f, 0, 0}, 0.08f},
    {"UpperArmL", PartShape::Capsule, {-0.14f, 0.715f, 0}, {0.035f, 0.17f, 0}, 0.035f},
    {"LowerArmL", PartShape::Capsule, {-0.14f, 0.545f, 0}, {0.03f, 0.17f, 0}, 0.025f},
    {"UpperArmR", PartShape::Capsule, {0.14f, 0.715f, 0}, {0.035f, 0.17f, 0}, 0.035f},
    {"LowerArmR", PartShape::Capsule, {0.14f, 0.545f, 0}, {0.03f, 0.17f, 0}, 0.025f},
    {"UpperLegL", PartShape::Capsule, {-0.055f, 0.355f, 0}, {0.05f, 0.23f, 0}, 0.10f},
    {"LowerLegL", PartShape::Capsule, {-0.055f, 0.125f, 0}, {0.04f, 0.23f, 0}, 0.09f},
    {"UpperLegR", PartShape::Capsule, {0.055f, 0.355f, 0}, {0.05f, 0.23f, 0}, 0.10f},
    {"LowerLegR", PartShape::Capsule, {0.055f, 0.125f, 0}, {0.04f, 0.23f, 0}, 0.09f},
};

enum class JointKind { Cone, Hinge };
struct JointSpec {
    // Indices into kParts, and so into Result::bodies.
    int part, parent;
    JointKind kind;
    float anchorY;  // along the part's up axis, fraction of height from its centre
    Vec3 axis;      // twist axis (cone) or hinge axis
    float lo, hi;   // twist or hinge range, degrees
    // Degrees, read for cones only; hinge rows leave them 0.
    float swing1, swing2;
};

// Elbows bend forward and knees backward: with a hinge about +x that is a negative angle for
// the forearm and a positive one for the shin.
constexpr JointSpec kJoints[] = {
    {1, 0, JointKind::Cone, -0.045f, {0, 1, 0}, -15, 15, 20, 20},
    {2, 1, JointKind::Cone, -0.075f, {0, 1, 0}, -15, 15, 20, 20},
    {3, 2, JointKind::Cone, -0.075f, {0, 1, 0}, -40, 40, 30, 30},
    {4, 2, JointKind::Cone, 0.085f, {0, -1, 0}, -40, 40, 70, 70},
    {5, 4, JointKind::Hinge, 0.085f, {1, 0, 0}, -130, 0, 0, 0},
    {6, 2, JointKind::Cone, 0.085f, {0, -1, 0}, -40, 40, 70, 70},
    {7, 6, JointKind::Hinge, 0.085f, {1, 0, 0}, -130, 0, 0, 0},
    {8, 0, JointKind::Cone, 0.115f, {0, -1, 0}, -20, 20, 60, 30},
    {9, 8, JointKind::Hinge, 0.115f, {1, 0, 0}, 0, 130, 0, 0},
    {10, 0, JointKind::Cone, 0.115f, {0, -1, 0}, -20, 20, 60, 30},
    {11, 10, JointKind::Hinge, 0.115f, {1, 0, 0}, 0, 130, 0, 0},
};
}  // namespace

// Bad input logs a warning and returns the Result as constructed, before any object is made.
// Nothing looks for an earlier figure, so a second call on the same root adds a second set of
// parts.
RagdollBuilder::Result RagdollBuilder::Build(GameObject* root, const Settings& s) {
    Result r;
    if (!root) {
        Log::Warning("RagdollBuilder: no root object, nothing built");
        return r;
    }
    // Written as !(x > 0) so that NaN is rejected along with zero and negatives; isfinite then
    // rules out infinity.
    if (!(s.height > 0.0f) || !(s.totalMass > 0.0f) || !std::isfinite(s.height) || !std::isfinite(s.totalMass)) {
        Log::Warning("RagdollBuilder on " + root->name + ": height and totalMass must be positive, nothing built");
        return r;
    }
    const float h = s.height;
    for (const PartSpec& p : kParts) {
        GameObject* go = GameObject::Create(p.name, root->transform());
        go->tag = s.tag;
        go->layer = s.layer;
        // Centres are measured from the root at foot level: with height 2 the head sits at y 1.8.
        go->transform()->SetLocalPosition(p.center * h);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(s.totalMass * p.massShare);
        rb->SetIsKinematic(s.startKinematic);
        rb->SetAngularDrag(0.5f);
        switch (p.shape) {
            case PartShape::Box:
                go->AddComponent<BoxCollider>()->SetSize(p.size * h);
                break;
            case PartShape::Sphere:
                go->AddComponent<SphereCollider>()->SetRadius(p.size.x * h);
                break;
            case PartShape::Capsule: {
                auto* c = go->AddComponent<CapsuleCollider>();
                c->SetRadius(p.size.x * h);
                c->SetHeight(p.size.y * h);
                c->SetDirection(1);
                break;
            }
        }
        // One push per row keeps bodies[i] matched to kParts[i], which the joint pass relies on.
        r.bodies.push_back(rb);
    }
    for (const JointSpec& j : kJoints) {
        GameObject* go = r.bodies[static_cast<size_t>(j.part)]->gameObject();
        Joint* joint = nullptr;
        if (j.kind == JointKind::Cone) {
            auto* c = go->AddComponent<CharacterJoint>();
            c->lowTwistLimit = j.lo;
            c->highTwistLimit = j.hi;
            c->swing1Limit = j.swing1;
            c->swing2Limit = j.swing2;
            c->swingAxis = Vec3::forward();
            joint = c;
        } else {
            auto* hj = go->AddComponent<HingeJoint>();
            hj->useLimits = true;
            hj->limitMin = j.lo;
            hj->limitMax = j.hi;
            joint = hj;
        }
        joint->connectedBody = r.bodies[static_cast<size_t>(j.parent)];
        // The anchor is relative to the part's own centre. For a forearm, 0.545 + 0.085 = 0.63 of
        // the height, which is also the upper arm's lower end, 0.715 - 0.085.
        joint->anchor = Vec3{0, j.anchorY * h, 0};
        joint->axis = j.axis;
    }
    r.hips = r.bodies.front();
    return r;
}

}  // namespace engine
