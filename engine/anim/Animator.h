#pragma once
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AnimatorController.h"
#include "AnimatorStateInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

/// Plays an AnimatorController on its object: keeps the parameter values, runs each layer's
/// state machine, calls the states' motions to pose the children and fires animation events.
///
/// Every enabled animator on an active object advances once per frame after LateUpdate (the
/// frame step calls UpdateAll), by the scaled frame time, or the real one with
/// UpdateMode::UnscaledTime, times speed(). Owned by its GameObject; shares the controller.
///
/// Unknown parameter or state names are logged once per animator and name, and ignored.
class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };
    /// AlwaysAnimate poses the children every frame. CullUpdateTransforms skips posing while no
    /// camera can see the object (it lies beyond every camera's far plane); time, transitions and
    /// events go on as always, so the first frame it comes into range shows the pose it would
    /// have had. For clips that only move what is drawn, on objects a level has many of. In a run
    /// that draws nothing (Application::isBatchMode) such an animator never poses, and while its
    /// states can neither fire an event nor take a transition on their own it is set aside: it
    /// costs nothing per frame, and the first call on it catches its clock up frame by frame, so
    /// it reads exactly as if it had advanced all along.
    enum class CullingMode { AlwaysAnimate, CullUpdateTransforms };

    /// The asset to play; set by the builder. Assigning another one rebinds at the next call.
    std::shared_ptr<const AnimatorController> controller;
    UpdateMode updateMode = UpdateMode::Normal;
    CullingMode cullingMode = CullingMode::AlwaysAnimate;
    /// Handlers for animation events by name, called during the advance. Components on the
    /// same object that implement AnimationEventReceiver are called as well.
    std::map<std::string, std::function<void()>, std::less<>> events;

    /// Multiplies the time of every layer; 0 freezes playback and events.
    float speed() const { return speed_; }
    void SetSpeed(float s) {
        if (asideSlot_ >= 0) EnsureBound();  // the frames so far ran at the old speed
        speed_ = s;
    }

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    /// Sets a trigger; it stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// True when the controller has a parameter of that name (no warning).
    bool HasParameter(std::string_view name) const;

    /// Switches a layer (-1: the first layer that has the state) to a state at once, at
    /// normalizedTime. The default, -infinity, starts a different state from its beginning and
    /// leaves the state that is already playing alone.
    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    /// Fades from the playing state into another over seconds of animator time.
    void CrossFade(std::string_view stateName, float seconds, int layer = -1, float normalizedTime = 0.0f);
    /// What the layer plays now (the incoming state during a fade). An empty info for a layer
    /// that does not exist.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int layerCount() const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    /// Back to the start: restores the children's pose as it was at the first bind, re-reads
    /// the hierarchy and the controller, every parameter to its default, every layer to its
    /// default state at time 0. For a skin that has just been shown again.
    void Rebind();

    /// Advances by seconds of game time (before speed). The engine calls this for every live
    /// animator each frame; call it directly only for an animator you step yourself.
    void Advance(float seconds);
    /// Advances every enabled animator on an active object by this frame's time.
    static void UpdateAll();
    /// How many animators are set aside now (see CullingMode), for tests and benchmarks.
    static size_t setAsideCount() { return aside_.size(); }

    /// Binds the controller and records the children's pose (builder fields are in place).
    void Awake() override;
    /// Joins the animators advanced after LateUpdate; OnDisable leaves them (pose and time hold).
    void OnEnable() override;
    void OnDisable() override;
    ~Animator() override;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Condition {
        int param = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        const AnimatorTransition* src = nullptr;
        int destination = -1;
        std::vector<Condition> conditions;
    };
    struct StateData {
        const AnimatorState* src = nullptr;
        std::vector<Transition> transitions;
        std::vector<int> eventOrder;  // indices into src->events, by time
        bool onTheClock = false;      // a way out of it (its own or any state's) has an exit time
    };
    struct LayerData {
        const AnimatorLayer* src = nullptr;
        std::vector<StateData> states;
        std::vector<Transition> anyState;
        int defaultState = -1;
        float weight = 1.0f;
        // Playback.
        int state = -1;
        double time = 0.0;  // normalized, cumulative
        bool inclusiveStart = true;
        int fadingFrom = -1;
        double fadingFromTime = 0.0;
        float fadeElapsed = 0.0f, fadeDuration = 0.0f;
        // The state and parameter values at which no transition was found to hold: while both
        // stay and no way out has an exit time, none can.
        int quietState = -1;
        unsigned quietValues = 0;
    };
    struct PoseEntry {
        Ref<Transform> t;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };

    // Every call on an animator passes here; cheap while it is bound and in the frame's walk.
    void EnsureBound() const {
        if (asideSlot_ >= 0 || !boundOnce_ || bound_ != controller) BringUpToDate();
    }
    void BringUpToDate() const;
    // Set aside while nothing can change but the clock (see CullingMode), and back.
    bool CanSetAside() const;
    void SetAside();
    void CatchUp();
    void LeaveAside();
    void Bind();
    void Compile(Transition& out, const AnimatorTransition& t, const LayerData& layer, const std::string& from);
    void ResetPlayback();
    void CapturePose();
    int FindParam(std::string_view name, AnimatorParameterType a, AnimatorParameterType b) const;
    int FindState(const LayerData& l, std::string_view name) const;
    void WarnOnce(const std::string& text) const;
    void Enter(LayerData& l, int state, double normalizedTime, float fadeSeconds);
    bool Holds(const Transition& t, const LayerData& l) const;
    void TakeTransitions(LayerData& l);
    void FireEvents(LayerData& l, double from, double to);
    void Dispatch(const std::string& functionName);
    void ApplyMotions();
    bool OutOfSight() const;

    float speed_ = 1.0f;
    std::shared_ptr<const AnimatorController> bound_;
    bool boundOnce_ = false;
    std::vector<LayerData> layers_;
    std::vector<Value> values_;
    std::vector<PoseEntry> pose_;
    mutable std::vector<std::string> warned_;
    unsigned serial_ = 0;        // bumped by Play/Rebind so an event handler's switch ends the event walk
    unsigned valuesSerial_ = 0;  // bumped whenever a parameter's value changes
    int registrySlot_ = -1;
    bool culled_ = false;   // set by UpdateAll for the advance of a frame it is out of sight
    int asideSlot_ = -1;    // index in aside_ while set aside, else -1
    size_t asideFrom_ = 0;  // the first frame in frameTimes_ it has not advanced by

    static inline std::vector<Animator*> registry_;
    static inline std::vector<Animator*> walk_;
    static inline std::vector<Animator*> aside_;
    // Scaled and unscaled frame times of every frame since the oldest animator was set aside.
    struct FrameTimes {
        float scaled, unscaled;
    };
    static inline std::vector<FrameTimes> frameTimes_;
};

}  // namespace engine
