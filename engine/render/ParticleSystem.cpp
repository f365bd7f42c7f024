/*
 * Simulates particles on the CPU in a fixed pool whose first count_ entries are the live ones.
 * Play or Emit puts a system on the shared live list, UpdateAll walks that list once per frame,
 * and Step ages, moves, emits and finally stops. emitting_ means new particles are still being
 * made, while playing_ lasts until the last one has died, and the stop action hangs on that
 * difference. EmitOne fills one slot from the shape and start ranges, drawing from the system's
 * own generator, so the order of draws is part of what an effect looks like.
 */
#include "ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "RenderRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SlotList.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr uint32_t kFirstSeed = 0x9E3779B9u;
uint32_t seedCounter = kFirstSeed;
constexpr float kGravity = 9.81f;
}  // namespace

ParticleSystem::ParticleSystem() {
    RenderRegistry<ParticleSystem>::Add(this);
    // Seeds follow creation order, so a run that builds the same scene draws the same effects.
    seedCounter = seedCounter * 1664525u + 1013904223u;
    // The low bit is forced on because a xorshift state of zero would stay zero forever.
    rng_ = seedCounter | 1u;
}

ParticleSystem::~ParticleSystem() {
    // Both lists hold raw pointers, so a dying system has to leave each of them.
    LeaveLive();
    RenderRegistry<ParticleSystem>::Remove(this);
    // With the last system gone (the scene torn down) the seeds start over: a scene built again
    // in the same process draws the effects it drew the first time.
    if (RenderRegistry<ParticleSystem>::list().empty()) seedCounter = kFirstSeed;
}

void ParticleSystem::JoinLive() { JoinSlotList(live_, this, &ParticleSystem::liveSlot_); }
void ParticleSystem::LeaveLive() { LeaveSlotList(live_, this, &ParticleSystem::liveSlot_); }

const std::vector<ParticleSystem*>& ParticleSystem::All() { return RenderRegistry<ParticleSystem>::list(); }

void ParticleSystem::UpdateAll() {
    // Walk a copy: a stop action may disable objects whose systems then start playing.
    liveWalk_.assign(live_.begin(), live_.end());
    for (ParticleSystem* ps : liveWalk_) {
        // A negative slot means the system left the live list after the copy was taken.
        if (ps->liveSlot_ < 0) continue;
        if (!ps->playing_ && !ps->emitting_ && ps->count_ == 0) {
            ps->LeaveLive();  // back when Play or Emit is called
            continue;
        }
        // The system's own fields first: a long level keeps dozens of looping emitters live that
        // the batch run never steps, and asking each one's object whether it is active costs a
        // trip through memory per emitter per frame.
        if (Application::isBatchMode && ps->main.loop && ps->emitting_ && ps->main.stopAction == StopAction::None)
            continue;
        if (!ps->isActiveAndEnabled() || ps->destroyRequested()) continue;
        float dt = ps->main.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
        ps->Step(dt);
    }
}

void ParticleSystem::EnsurePool() {
    int cap = std::max(1, main.maxParticles);
    // The pool grows but never shrinks, so it can be larger than maxParticles after that is
    // lowered; emission therefore checks both limits.
    if (static_cast<int>(pool_.size()) < cap) pool_.resize(static_cast<size_t>(cap));
    // Keeps one counter per burst, since Step indexes both arrays with the same number.
    if (burstFired_.size() != emission.bursts.size()) burstFired_.assign(emission.bursts.size(), 0);
}

void ParticleSystem::Awake() {
    if (randomSeed != 0) rng_ = randomSeed | 1u;
    EnsurePool();
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) {
        // Play returns early while emitting_ is set, so the old state is cleared first to get a
        // full restart.
        Clear();
        playing_ = false;
        emitting_ = false;
        Play();
    }
}

void ParticleSystem::Play() {
    EnsurePool();
    // Resuming in the middle of emission keeps the clock and carries. A system paused after its
    // emission ended falls through and starts a new cycle.
    if (paused_) {
        paused_ = false;
        if (emitting_) return;
    }
    if (emitting_) return;
    JoinLive();
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    delayLeft_ = main.startDelay;
    emitCarry_ = 0.0f;
    distanceCarry_ = 0.0f;
    std::fill(burstFired_.begin(), burstFired_.end(), 0);
    // Forgets the last position, so a move made while stopped emits no distance particles on the
    // first step.
    havePosition_ = false;
}

void ParticleSystem::Stop(StopBehavior behavior) {
    emitting_ = false;
    paused_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) Clear();
    // With particles left, playing_ stays true so that Step can see the last one die and run the
    // stop action.
    if (count_ == 0) playing_ = false;
}

void ParticleSystem::Clear() { count_ = 0; }

float ParticleSystem::Rand01() {
    // xorshift32: small, fast and independent of the game's random stream.
    uint32_t x = rng_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng_ = x;
    // Keeps the top 24 bits, which a float holds exactly, so the result lies in 0..1 and never
    // reaches 1. For example, x = 0x80000000 gives 8388608 / 16777216 = 0.5.
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == SimulationSpace::World) return p.position;
    return transform()->TransformPoint(p.position);
}

void ParticleSystem::Emit(int n) {
    EnsurePool();
    Transform* t = transform();
    Vec3 origin = t->position();
    Quat rot = t->rotation();
    Vec3 scale = t->lossyScale();
    for (int i = 0; i < n && count_ < static_cast<int>(pool_.size()) && count_ < main.maxParticles; ++i)
        EmitOne(origin, rot, scale);
    if (count_ > 0) {
        // Sets playing_ without emitting_: the particles live out their lives, but no rate or
        // burst emission starts.
        playing_ = true;
        JoinLive();
    }
}

// The caller must have checked that there is room, because the slot is taken without a test.
void ParticleSystem::EmitOne(const Vec3& origin, const Quat& rotation, const Vec3& scale) {
    Vec3 pos, dir{0, 0, 1};
    auto randomUnit = [&] {
        // An even height z with an even angle around the axis spreads directions evenly over the
        // sphere.
        float z = RandRange(-1.0f, 1.0f), a = RandRange(0.0f, 2.0f * Mathf::PI);
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return Vec3{r * std::cos(a), r * std::sin(a), z};
    };
    // Thickness reaches inward from the rim: radius 2, thickness 0.25 and a draw of 0.5 give 2 *
    // (1 - 0.125) = 1.75.
    float radial = shape.radius * (1.0f - shape.radiusThickness * Rand01());
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ShapeType::Sphere:
            case ShapeType::Hemisphere: {
                dir = randomUnit();
                if (shape.shapeType == ShapeType::Hemisphere && dir.z < 0) dir.z = -dir.z;
                pos = dir * radial;
                break;
            }
            case ShapeType::Cone: {
                float a = RandRange(0.0f, 2.0f * Mathf::PI);
                float f = shape.radius > 0 ? radial / shape.radius : 0.0f;
                pos = {std::cos(a) * radial, std::sin(a) * radial, 0};
                // The tilt grows with the distance from the axis: at half the radius, a 25 degree
                // cone sends the particle out at 12.5 degrees, and at the centre straight along z.
                float tilt = shape.angle * Mathf::Deg2Rad * f;
                dir = Vec3{std::cos(a) * std::sin(tilt), std::sin(a) * std::sin(tilt), std::cos(tilt)};
                break;
            }
            case ShapeType::Box:
                pos = {RandRange(-0.5f, 0.5f), RandRange(-0.5f, 0.5f), RandRange(-0.5f, 0.5f)};
                dir = {0, 0, 1};
                break;
            case ShapeType::Circle: {
                float a = RandRange(0.0f, 2.0f * Mathf::PI);
                dir = {std::cos(a), std::sin(a), 0};
                pos = dir * radial;
                break;
            }
        }
        // Scale and offset change only the start position; the direction keeps its length and so
        // the speed.
        pos = Vec3::Scale(pos, shape.scale) + shape.position;
        if (shape.randomDirection) dir = randomUnit();
    }
    // The slot may still hold a dead particle, so every field is written below.
    Particle& p = pool_[static_cast<size_t>(count_++)];
    p.age = 0.0f;
    // The lower limit keeps the division by lifetime in Step away from zero.
    p.lifetime = std::max(1e-3f, RandRange(main.startLifetime.min, main.startLifetime.max));
    float speed = RandRange(main.startSpeed.min, main.startSpeed.max);
    p.startSize = RandRange(main.startSize.min, main.startSize.max);
    p.size = p.startSize;
    p.rotation = RandRange(main.startRotation.min, main.startRotation.max);
    // One draw blends all channels together, so the colour lies on the line between the two ends.
    float c = Rand01();
    p.startColor = Rgba::Lerp(main.startColor.min, main.startColor.max, c);
    p.color = p.startColor;
    // World particles take the object's pose once, at birth, and stay behind when it moves; local
    // ones keep following the transform.
    if (main.simulationSpace == SimulationSpace::World) {
        p.position = origin + rotation * Vec3::Scale(pos, scale);
        p.velocity = rotation * dir * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
}

void ParticleSystem::Simulate(float t) {
    EnsurePool();
    const float step = 1.0f / 30.0f;
    // Splits the time into steps of at most 1/30 s: 0.05 s runs as one full step and one of about
    // 0.0167 s. The small threshold drops rounding remainders.
    while (t > 1e-6f) {
        float dt = std::min(step, t);
        Step(dt);
        t -= dt;
    }
}

void ParticleSystem::Step(float dt) {
    // Most systems of a level wait for their moment (a burst on a pickup, a trail at the end):
    // nothing alive, nothing to emit, nothing to stop.
    if (paused_ || dt <= 0.0f || (!playing_ && !emitting_ && count_ == 0)) return;
    EnsurePool();
    dt *= main.simulationSpeed;

    // Age and move the live particles; the dead are swapped out of the live range.
    Vec3 gravity{0, -kGravity * main.gravityModifier, 0};
    // Local velocities are turned by the object's rotation when shown, so gravity is turned back
    // first to keep pointing down in the world.
    if (main.simulationSpace == SimulationSpace::Local) gravity = Quat::Inverse(transform()->rotation()) * gravity;
    // Clamped at zero so that strong drag or a long step stops a particle instead of reversing it.
    float keep = velocityOverLifetime.enabled ? std::max(0.0f, 1.0f - velocityOverLifetime.drag * dt) : 1.0f;
    for (int i = 0; i < count_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap and i stays put, so the moved one is still
            // processed in this step. The order of particles is not kept.
            pool_[static_cast<size_t>(i)] = pool_[static_cast<size_t>(count_ - 1)];
            --count_;
            continue;
        }
        p.velocity += gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        // Added to the position only, so it neither builds up in the velocity nor is slowed by
        // drag.
        if (velocityOverLifetime.enabled) p.position += velocityOverLifetime.linear * dt;
        float f = p.age / p.lifetime;
        p.size = sizeOverLifetime.enabled ? p.startSize * Mathf::Lerp(sizeOverLifetime.start, sizeOverLifetime.end, f)
                                          : p.startSize;
        p.color = colorOverLifetime.enabled
                      ? p.startColor * Rgba::Lerp(colorOverLifetime.start, colorOverLifetime.end, f)
                      : p.startColor;
        ++i;
    }

    if (emitting_) {
        if (delayLeft_ > 0.0f) {
            delayLeft_ -= dt;
            if (delayLeft_ > 0.0f) return;
            // Only the time past the delay counts for emission: 0.1 s left and a step of 0.25 s
            // leave 0.15 s.
            dt = -delayLeft_;
            delayLeft_ = 0.0f;
        }
        Transform* t = transform();
        Vec3 origin = t->position();
        Quat rot = t->rotation();
        Vec3 scale = t->lossyScale();
        auto room = [&] { return count_ < main.maxParticles && count_ < static_cast<int>(pool_.size()); };

        time_ += dt;
        if (emission.enabled) {
            // Fractions carry over between steps: a rate of 10 with steps of 0.25 s gives 2.5, so
            // 2 are emitted, and the next step reaches 3.0 and emits 3. Particles that find no
            // room are dropped, not owed.
            emitCarry_ += emission.rateOverTime * dt;
            if (emission.rateOverDistance > 0.0f && havePosition_)
                distanceCarry_ += emission.rateOverDistance * Vec3::Distance(origin, lastPosition_);
            int n = static_cast<int>(emitCarry_) + static_cast<int>(distanceCarry_);
            emitCarry_ -= std::floor(emitCarry_);
            distanceCarry_ -= std::floor(distanceCarry_);
            for (int k = 0; k < n && room(); ++k) EmitOne(origin, rot, scale);
            for (size_t b = 0; b < emission.bursts.size(); ++b) {
                const Burst& burst = emission.bursts[b];
                int cycles = std::max(1, burst.cycles);
                // Catches up after a long step: with time 1, interval 0.5 and 3 cycles, a clock
                // that jumps to 1.6 fires the cycles due at 1.0 and 1.5 together.
                while (burstFired_[b] < cycles) {
                    float at = burst.time + burstFired_[b] * std::max(1e-3f, burst.repeatInterval);
                    // A burst fires on the step that reaches its time within the cycle.
                    if (at > time_ || (at > main.duration && at > 0.0f)) break;
                    for (int k = 0; k < burst.count && room(); ++k) EmitOne(origin, rot, scale);
                    ++burstFired_[b];
                }
            }
        }
        lastPosition_ = origin;
        havePosition_ = true;

        if (time_ >= main.duration) {
            if (main.loop) {
                // Keeps the overshoot so loops do not drift: 5.25 with a duration of 5 continues
                // at 0.25. The lower limit avoids a remainder by zero.
                time_ = std::fmod(time_, std::max(1e-3f, main.duration));
                std::fill(burstFired_.begin(), burstFired_.end(), 0);
            } else {
                emitting_ = false;
            }
        }
    }

    if (!emitting_ && count_ == 0 && playing_) {
        // Cleared before the stop action, so the action runs once per play.
        playing_ = false;
        if (main.stopAction == StopAction::Destroy)
            Object::Destroy(gameObject());
        else if (main.stopAction == StopAction::Disable)
            gameObject()->SetActive(false);
    }
}

}  // namespace engine
