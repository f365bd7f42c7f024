/*
 * Launch fills the Flight slot sharing its piece's index and wakes the late update, which passes
 * flying slots to Fly. Fly clears the flag once a piece has all but stopped on its ground, and a
 * pass that leaves none flying rests the late update again. Slots index the pieces list, so it
 * must not shrink.
 */
#include "FlyingDebris.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Physics.h"

using engine::Application;
using engine::Physics;
using engine::Quat;
using engine::Time;
using engine::Transform;
using engine::Vec3;
namespace Mathf = engine::Mathf;

namespace {
// A landed piece loses this share of its sliding speed and spin per second: glass and concrete
// skid a little and stop, they do not roll away.
constexpr float kGroundGrip = 2.0f;
}  // namespace

void FlyingDebris::Awake() {
    flights_.assign(pieces.size(), Flight{});
    // Nothing to move until a launch.
    RestLateUpdate(true);
}

void FlyingDebris::Launch(size_t i, Vec3 velocity, Vec3 angularVelocity, float groundY) {
    if (flights_.size() < pieces.size()) flights_.resize(pieces.size());
    if (i >= flights_.size()) return;
    flights_[i] = Flight{velocity, angularVelocity, groundY, true};
    RestLateUpdate(false);
}

void FlyingDebris::LateUpdate() {
    if (Application::isBatchMode) return;
    const float dt = Time::deltaTime;
    // A stopped clock leaves before the rest check, so flights resume when time does.
    if (dt <= 0.0f) return;
    bool any = false;
    for (size_t i = 0; i < flights_.size(); ++i) {
        Flight& f = flights_[i];
        Transform* t = pieces[i].get();
        if (!f.flying || !t) continue;
        Fly(*t, f, dt);
        any = any || f.flying;
    }
    if (!any) RestLateUpdate(true);
}

void FlyingDebris::Fly(Transform& t, Flight& f, float dt) {
    f.velocity += Physics::gravity * dt;
    // Dividing cannot reverse the motion however long the frame: drag 2 over 0.5 s halves the
    // speed.
    if (drag > 0.0f) f.velocity = f.velocity / (1.0f + drag * dt);
    Vec3 p = t.position() + f.velocity * dt;
    // Uses the current scale, so a shrinking piece sinks with its size.
    const float floorY = f.groundY + restHeight * t.localScale().y;
    if (p.y <= floorY) {
        p.y = floorY;
        if (f.velocity.y < 0.0f) f.velocity.y = 0.0f;
        // A 0.02 s frame keeps 0.96; from 0.5 s on, nothing.
        const float keep = std::max(0.0f, 1.0f - kGroundGrip * dt);
        f.velocity = {f.velocity.x * keep, f.velocity.y, f.velocity.z * keep};
        f.spin = f.spin * keep;
        if (f.velocity.sqrMagnitude() < 1e-4f && f.spin.sqrMagnitude() < 1e-4f) f.flying = false;
    }
    Quat turn = Quat::identity();
    const float rate = f.spin.magnitude();
    if (rate > 0.0f) turn = Quat::AngleAxis(rate * dt * Mathf::Rad2Deg, f.spin / rate);
    // Multiplying on the left turns about world axes.
    t.SetPositionAndRotation(p, turn * t.rotation());
}
