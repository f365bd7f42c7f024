#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Material.h"
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"

namespace engine {

/// Particles simulated on the CPU and drawn as camera-facing quads. Every system advances once
/// per frame after LateUpdate (ParticleSystem::UpdateAll from the runtime) in scaled time, or in
/// real time with main.useUnscaledTime. The particle pool is sized to main.maxParticles when
/// the system wakes (or when maxParticles grows), so a running system allocates nothing.
/// Random draws come from the system's own generator, never from the game's Random stream, so
/// effects cannot change the rules. Owned by its object.
class ParticleSystem : public Component {
public:
    enum class SimulationSpace { Local, World };
    enum class ShapeType { Sphere, Hemisphere, Cone, Box, Circle };
    enum class StopAction { None, Disable, Destroy };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    /// A value fixed or drawn uniformly between min and max for each particle.
    struct MinMax {
        float min = 0, max = 0;
        constexpr MinMax() = default;
        constexpr MinMax(float v) : min(v), max(v) {}
        constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
    };
    /// A colour fixed or drawn between two colours for each particle.
    struct MinMaxColor {
        Rgba min = Rgba::white(), max = Rgba::white();
        constexpr MinMaxColor() = default;
        constexpr MinMaxColor(Rgba c) : min(c), max(c) {}
        constexpr MinMaxColor(Rgba a, Rgba b) : min(a), max(b) {}
    };
    struct MainModule {
        /// Seconds of one emission cycle.
        float duration = 5.0f;
        bool loop = true;
        /// Seconds before the first emission.
        float startDelay = 0.0f;
        MinMax startLifetime{5.0f};
        MinMax startSpeed{5.0f};
        MinMax startSize{1.0f};
        /// Degrees.
        MinMax startRotation{0.0f};
        MinMaxColor startColor;
        /// Multiplies the world gravity (0, -9.81, 0).
        float gravityModifier = 0.0f;
        SimulationSpace simulationSpace = SimulationSpace::Local;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        int maxParticles = 1000;
        StopAction stopAction = StopAction::None;
    };
    struct Burst {
        /// Seconds into the cycle.
        float time = 0.0f;
        int count = 10;
        int cycles = 1;
        float repeatInterval = 0.01f;
    };
    struct EmissionModule {
        bool enabled = true;
        /// Particles per second.
        float rateOverTime = 10.0f;
        /// Particles per world unit the system travels.
        float rateOverDistance = 0.0f;
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ShapeType shapeType = ShapeType::Cone;
        float radius = 1.0f;
        /// Fraction of the radius particles start in, from the rim (0 = rim only, 1 = whole).
        float radiusThickness = 1.0f;
        /// Cone half angle in degrees.
        float angle = 25.0f;
        /// Box size, and a scale of the whole shape.
        Vec3 scale{1.0f, 1.0f, 1.0f};
        Vec3 position{0.0f, 0.0f, 0.0f};
        /// Directions drawn at random instead of along the shape.
        bool randomDirection = false;
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        /// Multiplies the start colour: start at birth, end at death (linear).
        Rgba start = Rgba::white();
        Rgba end{1, 1, 1, 0};
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        /// Multiplies the start size: start at birth, end at death (linear).
        float start = 1.0f;
        float end = 0.0f;
    };
    struct VelocityOverLifetimeModule {
        bool enabled = false;
        /// Added velocity in the simulation space, units per second.
        Vec3 linear;
        /// Fraction of speed lost per second (air drag), 0..1.
        float drag = 0.0f;
    };

    /// One live particle. Positions are in the simulation space.
    struct Particle {
        Vec3 position, velocity;
        float age = 0, lifetime = 1;
        float startSize = 1, size = 1, rotation = 0;
        Rgba startColor = Rgba::white(), color = Rgba::white();
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    VelocityOverLifetimeModule velocityOverLifetime;
    /// The look of the quads (ShaderKind::Particle); null draws soft white dots.
    std::shared_ptr<Material> material;
    /// Seed of this system's generator; 0 picks one from the creation order.
    uint32_t randomSeed = 0;

    /// Starts (or resumes) emitting from the start of a cycle.
    void Play();
    /// Stops emitting; live particles finish their lives (or vanish with StopEmittingAndClear).
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause() { paused_ = true; }
    /// Removes every live particle.
    void Clear();
    /// Emits n particles at once, playing or not (up to maxParticles).
    void Emit(int n);
    /// Advances by t seconds now (tests, pre-warming).
    void Simulate(float t);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isStopped() const { return !playing_ && count_ == 0; }
    bool isPaused() const { return paused_; }
    int particleCount() const { return count_; }
    /// Seconds into the current cycle.
    float time() const { return time_; }
    /// The live particles; the first particleCount() entries of the pool.
    const Particle* particles() const { return pool_.data(); }
    /// World position of a particle (Local systems go through the transform).
    Vec3 WorldPosition(const Particle& p) const;

    /// Every particle system alive (the renderer's list).
    static const std::vector<ParticleSystem*>& All();
    /// Advances every active, enabled system that has something to do by one frame. Called by the
    /// runtime after LateUpdate. Only systems that play or have particles are looked at, so the
    /// many that wait for their moment cost nothing; in a run that draws nothing
    /// (Application::isBatchMode) a looping system that would never stop by itself and has no
    /// stop action is not stepped either: what it does is only seen.
    static void UpdateAll();

    ParticleSystem();
    ~ParticleSystem() override;
    void Awake() override;
    /// Systems with playOnAwake start again whenever their object is enabled.
    void OnEnable() override;

private:
    void Step(float dt);
    void EmitOne(const Vec3& origin, const Quat& rotation, const Vec3& scale);
    float Rand01();
    float RandRange(float lo, float hi) { return lo + (hi - lo) * Rand01(); }
    void EnsurePool();
    // The systems UpdateAll looks at: those that play or have particles.
    void JoinLive();
    void LeaveLive();

    std::vector<Particle> pool_;
    int liveSlot_ = -1;
    static inline std::vector<ParticleSystem*> live_;
    static inline std::vector<ParticleSystem*> liveWalk_;
    int count_ = 0;
    bool playing_ = false, emitting_ = false, paused_ = false;
    float time_ = 0, delayLeft_ = 0, emitCarry_ = 0, distanceCarry_ = 0;
    std::vector<int> burstFired_;
    Vec3 lastPosition_;
    bool havePosition_ = false;
    uint32_t rng_ = 1;
};

}  // namespace engine
