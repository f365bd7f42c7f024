/*
 * Plays a controller's state machine on a transform hierarchy: each layer has a clock, takes
 * transitions from parameter values, fires timed events and applies its motions. Bind turns the
 * controller's names into indexes, and later calls go through EnsureBound so that a changed
 * controller is compiled before use. UpdateAll drives the enabled animators once per frame through
 * Advance, which for each layer runs transitions, clock and events in that order and applies the
 * poses at the end. In batch runs an idle animator can leave that walk; the frame times are then
 * recorded and CatchUp replays them when it comes back. Two counters tie this together: serial_
 * changes on every state entry or bind, and valuesSerial_ on every parameter write.
 */
#include "Animator.h"

#include <algorithm>
#include <cmath>

#include "AnimationEventReceiver.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SlotList.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Where the cameras stand this frame and how far each sees, gathered once per UpdateAll in a
// run that draws (a batch run has no one to see a pose, and never reads them).
struct Sight {
    Vec3 position;
    // Squared distance, so OutOfSight can compare it with sqrMagnitude and needs no square root.
    float reach2;
};
std::vector<Sight> sights;

// Depth first, parents before their children. The starting transform is not added, so the
// animator's own transform is not part of the captured pose.
void CollectDescendants(Transform* t, std::vector<Transform*>& out) {
    for (Transform* c : t->children()) {
        out.push_back(c);
        CollectDescendants(c, out);
    }
}
}  // namespace

// ---- lifetime and the frame -------------------------------------------------------------

void Animator::Awake() { EnsureBound(); }

void Animator::OnEnable() { JoinSlotList(registry_, this, &Animator::registrySlot_); }

void Animator::OnDisable() {
    if (asideSlot_ >= 0) {
        // Time holds while disabled: bring it to this frame first, unless the object is going.
        if (!gameObject()->destroyRequested()) CatchUp();
        // Must follow CatchUp: when the last set-aside animator leaves, the recorded frame times
        // it would replay are cleared.
        LeaveAside();
    }
    LeaveSlotList(registry_, this, &Animator::registrySlot_);
}

Animator::~Animator() {
    // Leaving the set-aside list first makes OnDisable skip its catch-up branch, which reads the
    // owning object.
    if (asideSlot_ >= 0) LeaveAside();
    OnDisable();
}

void Animator::UpdateAll() {
    // Walk a copy: an event handler may enable or disable animators. The copy's storage is
    // kept from frame to frame, so this allocates only when the number of animators grows.
    walk_.assign(registry_.begin(), registry_.end());
    sights.clear();
    if (!Application::isBatchMode)
        for (Camera* c : Camera::allCameras()) {
            // A little beyond the far plane, for the size of what the clip moves.
            float reach = c->farClipPlane + 10.0f;
            sights.push_back({c->transform()->position(), reach * reach});
        }
    // Recorded before the walk. An animator set aside during this walk has already advanced by
    // this frame, and its asideFrom_ then points past this entry, so the frame is not counted
    // twice.
    if (!aside_.empty()) frameTimes_.push_back({Time::deltaTime, Time::unscaledDeltaTime});
    for (Animator* a : walk_) {
        // An event handler run earlier in this walk may have disabled this animator; a negative
        // slot means it has left the registry.
        if (a->registrySlot_ < 0 || !a->isActiveAndEnabled()) continue;
        const float dt = a->updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
        if (a->cullingMode == CullingMode::AlwaysAnimate) {
            // Neither culled nor ever set aside.
            a->Advance(dt);
            continue;
        }
        // The flag holds only around Advance. It suppresses the motions, while clocks, transitions
        // and events still run for an animator nobody can see.
        a->culled_ = a->OutOfSight();
        a->Advance(dt);
        a->culled_ = false;
        // The slot is checked again because a handler fired inside Advance may have disabled this
        // animator.
        if (a->registrySlot_ >= 0 && a->CanSetAside()) a->SetAside();
    }
    // A very long stretch: bring everyone up to date rather than keep every frame's time.
    if (frameTimes_.size() > (1u << 20)) {
        // A copy, because animators leave aside_ as they are brought back. The limit is 1,048,576
        // frames, nearly five hours at 60 frames per second.
        std::vector<Animator*> all = aside_;
        for (Animator* a : all) a->EnsureBound();
    }
}

// ---- set aside ---------------------------------------------------------------------------

bool Animator::CanSetAside() const {
    // Only where its pose is never applied: in a window the culling follows the cameras.
    if (!Application::isBatchMode || cullingMode != CullingMode::CullUpdateTransforms) return false;
    // With a controller not yet bound, the next Advance has to compile it, so the animator stays
    // in the walk.
    if (!bound_ || bound_ != controller) return false;
    for (const LayerData& l : layers_) {
        if (l.state < 0) continue;
        // CatchUp replays only a layer's own clock. A running fade or a state with events needs
        // the full Advance.
        if (l.fadingFrom >= 0 || !l.states[l.state].eventOrder.empty()) return false;
        // A transition with an exit time fires on the clock; one on conditions only fires after
        // a parameter changes, which is a call that brings the animator back.
        for (const Transition& t : l.anyState)
            if (t.src->hasExitTime || ((t.destination != l.state || t.src->canTransitionToSelf) && Holds(t, l)))
                return false;
        for (const Transition& t : l.states[l.state].transitions)
            if (t.src->hasExitTime || Holds(t, l)) return false;
    }
    return true;
}

void Animator::SetAside() {
    // Out of the frame's walk into the set-aside list.
    LeaveSlotList(registry_, this, &Animator::registrySlot_);
    JoinSlotList(aside_, this, &Animator::asideSlot_);
    // Index of the first frame still to be replayed: with 5 entries recorded so far, the replay
    // starts at entry 5, the next one pushed.
    asideFrom_ = frameTimes_.size();
}

// Adds the missed frames to each layer's clock. With length 0.5 and both speeds 1, two recorded
// frames of 0.02 add 0.04 each, so the clock moves by 0.08. The present speed_ and updateMode are
// applied to the whole stretch, so the result matches frame-by-frame play only if neither changed
// meanwhile.
void Animator::CatchUp() {
    // The same sums, in the same float and double steps, as Advance would have made. A layer's
    // clock hangs on nothing but its own state, so each runs through the frames on its own.
    const bool unscaled = updateMode == UpdateMode::UnscaledTime;
    for (LayerData& l : layers_) {
        if (l.state < 0) continue;
        const AnimatorState& s = *l.states[l.state].src;
        const float length = std::max(s.length, 1e-4f);
        double time = l.time;
        bool moved = false;
        for (size_t f = asideFrom_; f < frameTimes_.size(); ++f) {
            const float dt = (unscaled ? frameTimes_[f].unscaled : frameTimes_[f].scaled) * speed_;
            time += dt * s.speed / length;
            if (!s.loop && time < 0.0) time = 0.0;
            moved |= dt > 0.0f;
        }
        l.time = time;
        // Mirrors Advance, which keeps inclusiveStart through frames with no forward time and
        // clears it after the first one that has some.
        if (moved) l.inclusiveStart = false;
    }
    // Marks the frames as consumed, so a second CatchUp adds nothing.
    asideFrom_ = frameTimes_.size();
}

void Animator::LeaveAside() {
    LeaveSlotList(aside_, this, &Animator::asideSlot_);
    // The recorded times are shared by all set-aside animators and indexed by their asideFrom_, so
    // they can be dropped only when the list is empty.
    if (aside_.empty()) frameTimes_.clear();
}

// ---- binding ----------------------------------------------------------------------------

void Animator::BringUpToDate() const {
    // One set aside comes back to the frame's walk first.
    if (asideSlot_ >= 0) {
        // Getters are const but still have to see current clocks and bindings, hence the cast. The
        // order matters: replay the time, leave the list, then rejoin the registry.
        auto* self = const_cast<Animator*>(this);
        self->CatchUp();
        self->LeaveAside();
        self->OnEnable();
    }
    // boundOnce_ forces the first Bind even if bound_ already equals controller, as it can when
    // both are null.
    if (!boundOnce_ || bound_ != controller) const_cast<Animator*>(this)->Bind();
}

// Remembers the exact texts per animator, so a mistake repeated each frame is logged once by each
// animator that makes it.
void Animator::WarnOnce(const std::string& text) const {
    if (std::find(warned_.begin(), warned_.end(), text) != warned_.end()) return;
    warned_.push_back(text);
    Log::Warning(text);
}

int Animator::FindState(const LayerData& l, std::string_view name) const {
    for (size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].src->name == name) return static_cast<int>(i);
    return -1;
}

// Resolves a transition's state and parameter names to indexes, so the per-frame tests compare no
// strings. A transition that cannot be resolved keeps its place in the list with destination -1,
// which Holds rejects.
void Animator::Compile(Transition& out, const AnimatorTransition& t, const LayerData& layer, const std::string& from) {
    const std::string where = "AnimatorController '" + bound_->name + "', layer '" + layer.src->name +
                              "', transition " + from + " -> '" + t.destination + "'";
    out.src = &t;
    out.destination = FindState(layer, t.destination);
    if (out.destination < 0) WarnOnce(where + ": no such destination state, transition skipped");
    for (const AnimatorCondition& c : t.conditions) {
        Condition cc;
        cc.mode = c.mode;
        cc.threshold = c.threshold;
        for (size_t i = 0; i < bound_->parameters.size(); ++i)
            if (bound_->parameters[i].name == c.parameter) cc.param = static_cast<int>(i);
        if (cc.param < 0) {
            WarnOnce(where + ": condition on unknown parameter '" + c.parameter + "', transition skipped");
            // Holds tests the destination before it reads conditions, so the -1 parameter index
            // stored below is never used to index values_.
            out.destination = -1;
        }
        out.conditions.push_back(cc);
    }
}

// Discards the compiled data and playback state and rebuilds them from the current controller. The
// src pointers refer to elements inside the controller's own lists, so those lists must not be
// resized while it is bound.
void Animator::Bind() {
    bound_ = controller;
    boundOnce_ = true;
    // Tells an event walk in progress that the layer and state data it was reading have been
    // replaced.
    ++serial_;
    layers_.clear();
    values_.clear();
    if (!bound_) return;
    values_.resize(bound_->parameters.size());
    layers_.resize(bound_->layers.size());
    for (size_t li = 0; li < layers_.size(); ++li) {
        LayerData& l = layers_[li];
        l.src = &bound_->layers[li];
        // The base layer has full weight whatever its default says; SetLayerWeight likewise
        // refuses to change it.
        l.weight = li == 0 ? 1.0f : l.src->defaultWeight;
        l.states.resize(l.src->states.size());
        for (size_t si = 0; si < l.states.size(); ++si) {
            StateData& s = l.states[si];
            s.src = &l.src->states[si];
            for (int e = 0; e < static_cast<int>(s.src->events.size()); ++e) s.eventOrder.push_back(e);
            // Sorts indexes by event time and keeps the listed order for equal times: times 0.5,
            // 0.2, 0.5 give the order 1, 0, 2.
            std::stable_sort(s.eventOrder.begin(), s.eventOrder.end(),
                             [&](int a, int b) { return s.src->events[a].time < s.src->events[b].time; });
        }
        // A separate pass, because Compile looks destinations up by name and needs src set on all
        // states of the layer first.
        for (StateData& s : l.states) {
            s.transitions.resize(s.src->transitions.size());
            for (size_t t = 0; t < s.transitions.size(); ++t)
                Compile(s.transitions[t], s.src->transitions[t], l, "from '" + s.src->name + "'");
        }
        l.anyState.resize(l.src->anyStateTransitions.size());
        for (size_t t = 0; t < l.anyState.size(); ++t)
            Compile(l.anyState[t], l.src->anyStateTransitions[t], l, "from any state");
        // Marks states whose transitions can start to hold merely because time passes.
        // TakeTransitions must test these again each frame, even when no parameter was written.
        bool anyOnTheClock = false;
        for (const AnimatorTransition& t : l.src->anyStateTransitions) anyOnTheClock |= t.hasExitTime;
        for (StateData& s : l.states) {
            s.onTheClock = anyOnTheClock;
            for (const AnimatorTransition& t : s.src->transitions) s.onTheClock |= t.hasExitTime;
        }
        // An empty name picks the first state, and a layer without states gets -1 and stays idle.
        // A name that is not found falls back to state 0 with a warning.
        l.defaultState = l.src->defaultState.empty() ? (l.states.empty() ? -1 : 0) : FindState(l, l.src->defaultState);
        if (l.defaultState < 0 && !l.states.empty()) {
            WarnOnce("AnimatorController '" + bound_->name + "', layer '" + l.src->name + "': default state '" +
                     l.src->defaultState + "' does not exist, using '" + l.states[0].src->name + "'");
            l.defaultState = 0;
        }
    }
    ResetPlayback();
    CapturePose();
}

void Animator::ResetPlayback() {
    // Invalidates what TakeTransitions remembered about layers in which nothing could fire.
    ++valuesSerial_;
    for (size_t i = 0; i < values_.size(); ++i) {
        const AnimatorParameter& p = bound_->parameters[i];
        // Triggers start unset even if their default is true; only Bool parameters take
        // defaultBool.
        values_[i] = {p.defaultFloat, p.defaultInt, p.type == AnimatorParameterType::Bool && p.defaultBool};
    }
    for (LayerData& l : layers_) {
        l.fadingFrom = -1;
        l.fadeElapsed = l.fadeDuration = 0.0f;
        l.state = l.defaultState;
        l.time = 0.0;
        l.inclusiveStart = true;
    }
}

// Records the local pose of the descendants as they stand at this moment, for Rebind to restore.
void Animator::CapturePose() {
    std::vector<Transform*> all;
    CollectDescendants(transform(), all);
    pose_.clear();
    pose_.reserve(all.size());
    for (Transform* t : all) pose_.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
}

// Restores the captured pose, then compiles the controller again and resets parameters and
// playback. Restoring comes first because Bind captures the pose anew and would otherwise record
// the animated one.
void Animator::Rebind() {
    EnsureBound();
    for (const PoseEntry& e : pose_) {
        if (Transform* t = e.t.get()) {
            t->SetLocalPosition(e.position);
            t->SetLocalRotation(e.rotation);
            t->SetLocalScale(e.scale);
        }
    }
    // Keep the pose first seen for the transforms we know; children added since then start
    // from the pose they have now.
    std::vector<PoseEntry> known = std::move(pose_);
    Bind();
    for (PoseEntry& e : pose_)
        for (const PoseEntry& k : known)
            if (k.t == e.t.get()) {
                // Bind has just captured this transform again, but the older entry is the
                // reference pose, so it wins.
                e = k;
                break;
            }
}

// ---- parameters -------------------------------------------------------------------------

int Animator::FindParam(std::string_view name, AnimatorParameterType a, AnimatorParameterType b) const {
    // The first parameter with the name decides: if its type is neither a nor b, the result is -1
    // with a warning. Callers then ignore a write or return zero or false on a read.
    EnsureBound();
    if (bound_) {
        for (size_t i = 0; i < bound_->parameters.size(); ++i) {
            const AnimatorParameter& p = bound_->parameters[i];
            if (p.name != name) continue;
            if (p.type == a || p.type == b) return static_cast<int>(i);
            WarnOnce("Animator on '" + gameObject()->name + "': parameter '" + std::string(name) + "' is a " +
                     TypeName(p.type) + ", not a " + TypeName(a));
            return -1;
        }
    }
    WarnOnce("Animator on '" + gameObject()->name + "': no parameter '" + std::string(name) + "'");
    return -1;
}

bool Animator::HasParameter(std::string_view name) const {
    EnsureBound();
    if (!bound_) return false;
    for (const AnimatorParameter& p : bound_->parameters)
        if (p.name == name) return true;
    return false;
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = FindParam(name, AnimatorParameterType::Float, AnimatorParameterType::Float);
    if (i < 0) return;
    values_[i].f = value;
    // Makes TakeTransitions test its conditions again. The setters do this even if the value is
    // unchanged, and a new setter must do it too or its change could go unnoticed.
    ++valuesSerial_;
}

float Animator::GetFloat(std::string_view name) const {
    int i = FindParam(name, AnimatorParameterType::Float, AnimatorParameterType::Float);
    return i >= 0 ? values_[i].f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    int i = FindParam(name, AnimatorParameterType::Int, AnimatorParameterType::Int);
    if (i < 0) return;
    values_[i].i = value;
    ++valuesSerial_;
}

int Animator::GetInteger(std::string_view name) const {
    int i = FindParam(name, AnimatorParameterType::Int, AnimatorParameterType::Int);
    return i >= 0 ? values_[i].i : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = FindParam(name, AnimatorParameterType::Bool, AnimatorParameterType::Bool);
    if (i < 0) return;
    values_[i].b = value;
    ++valuesSerial_;
}

bool Animator::GetBool(std::string_view name) const {
    // Triggers are accepted here as well, so a caller can see whether one is still pending.
    int i = FindParam(name, AnimatorParameterType::Bool, AnimatorParameterType::Trigger);
    return i >= 0 && values_[i].b;
}

void Animator::SetTrigger(std::string_view name) {
    int i = FindParam(name, AnimatorParameterType::Trigger, AnimatorParameterType::Trigger);
    if (i < 0) return;
    // Stays set until a transition that has it as a condition fires, or until ResetTrigger or a
    // rebind clears it.
    values_[i].b = true;
    ++valuesSerial_;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = FindParam(name, AnimatorParameterType::Trigger, AnimatorParameterType::Trigger);
    if (i < 0) return;
    values_[i].b = false;
    ++valuesSerial_;
}

// ---- states -----------------------------------------------------------------------------

void Animator::Enter(LayerData& l, int state, double normalizedTime, float fadeSeconds) {
    // Lets FireEvents and Advance notice that a handler switched state under them.
    ++serial_;
    // A fade needs a different state to come from. Entering the current state again restarts it
    // without a blend, and entering during a fade drops the older outgoing state. Since
    // fadeSeconds is positive here, ApplyMotions can divide by fadeDuration.
    if (fadeSeconds > 0.0f && l.state >= 0 && l.state != state) {
        l.fadingFrom = l.state;
        l.fadingFromTime = l.time;
        l.fadeElapsed = 0.0f;
        l.fadeDuration = fadeSeconds;
    } else {
        l.fadingFrom = -1;
    }
    l.state = state;
    l.time = normalizedTime;
    // An event placed exactly at the entry time should fire, so the first stretch includes its
    // start.
    l.inclusiveStart = true;
}

// A negative layer searches the layers in order and uses the first that has the state; otherwise
// only the given layer is tried.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    EnsureBound();
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
        if (layer >= 0 && li != layer) continue;
        LayerData& l = layers_[li];
        int s = FindState(l, stateName);
        if (s < 0) continue;
        // Negative infinity means "no particular time": a state already playing is left alone, and
        // another one starts at 0.
        if (std::isinf(normalizedTime) && normalizedTime < 0) {
            if (s == l.state) return;
            normalizedTime = 0.0f;
        }
        Enter(l, s, normalizedTime, 0.0f);
        return;
    }
    WarnOnce("Animator on '" + gameObject()->name + "': no state '" + std::string(stateName) + "'");
}

void Animator::CrossFade(std::string_view stateName, float seconds, int layer, float normalizedTime) {
    EnsureBound();
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
        if (layer >= 0 && li != layer) continue;
        int s = FindState(layers_[li], stateName);
        if (s < 0) continue;
        Enter(layers_[li], s, normalizedTime, seconds);
        return;
    }
    WarnOnce("Animator on '" + gameObject()->name + "': no state '" + std::string(stateName) + "'");
}

// An invalid layer or one without a state gives a default info. During a fade the incoming state
// is reported. The time is not wrapped, so 2.25 means a quarter into the third play.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    EnsureBound();
    AnimatorStateInfo info;
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
    const LayerData& l = layers_[layer];
    if (l.state < 0) return info;
    const AnimatorState& s = *l.states[l.state].src;
    info.name = s.name;
    info.normalizedTime = static_cast<float>(l.time);
    info.length = s.length;
    info.speed = s.speed * speed_;
    info.loop = s.loop;
    return info;
}

bool Animator::IsInTransition(int layer) const {
    EnsureBound();
    return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].fadingFrom >= 0;
}

int Animator::layerCount() const {
    EnsureBound();
    return static_cast<int>(layers_.size());
}

float Animator::GetLayerWeight(int layer) const {
    EnsureBound();
    return layer >= 0 && layer < static_cast<int>(layers_.size()) ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    EnsureBound();
    if (layer > 0 && layer < static_cast<int>(layers_.size())) layers_[layer].weight = Mathf::Clamp01(weight);
}

// ---- advancing --------------------------------------------------------------------------

bool Animator::Holds(const Transition& t, const LayerData& l) const {
    // Unresolved transitions were given -1 by Compile and must be rejected before their conditions
    // are read.
    if (t.destination < 0) return false;
    // With neither a condition nor an exit time there is nothing to wait for, and such a
    // transition never fires.
    if (t.conditions.empty() && !t.src->hasExitTime) return false;
    // Compared with the unwrapped clock: with an exit time of 0.75, a loop at 1.2 still passes, so
    // the transition can fire late, once its conditions hold.
    if (t.src->hasExitTime && l.time < t.src->exitTime) return false;
    for (const Condition& c : t.conditions) {
        const Value& v = values_[c.param];
        AnimatorParameterType type = bound_->parameters[c.param].type;
        float x = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = x > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = x < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = x == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = x != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Starts at most one transition per call, and none while a fade is running. Any-state transitions
// go before the state's own, and in each list the first that holds wins.
void Animator::TakeTransitions(LayerData& l) {
    if (l.state < 0 || l.fadingFrom >= 0) return;
    // Nothing could fire from this state with these parameter values last time, and neither has
    // changed, so the tests are skipped.
    if (l.quietState == l.state && l.quietValues == valuesSerial_) return;
    const Transition* fire = nullptr;
    for (const Transition& t : l.anyState)
        if ((t.destination != l.state || t.src->canTransitionToSelf) && Holds(t, l)) {
            fire = &t;
            break;
        }
    if (!fire)
        for (const Transition& t : l.states[l.state].transitions)
            if (Holds(t, l)) {
                fire = &t;
                break;
            }
    if (!fire) {
        // Only a state free of exit times may be remembered as quiet, since its answer depends on
        // parameters alone.
        if (!l.states[l.state].onTheClock) {
            l.quietState = l.state;
            l.quietValues = valuesSerial_;
        }
        return;
    }
    // Only the triggers of the transition that fired are consumed; others stay pending for later
    // transitions or layers.
    for (const Condition& c : fire->conditions)
        if (bound_->parameters[c.param].type == AnimatorParameterType::Trigger) values_[c.param].b = false;
    ++valuesSerial_;
    Enter(l, fire->destination, fire->src->offset, fire->src->duration);
}

void Animator::Dispatch(const std::string& functionName) {
    bool delivered = false;
    auto it = events.find(functionName);
    // An entry holding an empty function counts as no handler; calling it would throw.
    if (it != events.end() && it->second) {
        // A copy, so that a handler may replace or erase its own entry.
        std::function<void()> handler = it->second;
        handler();
        delivered = true;
    }
    GameObject* go = gameObject();
    // Walks by index and reads the size each time, because a receiver may add components while it
    // is being called.
    for (size_t i = 0; i < go->components().size(); ++i)
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(go->components()[i].get())) {
            r->OnAnimationEvent(functionName);
            delivered = true;
        }
    if (!delivered) WarnOnce("Animator on '" + go->name + "': animation event '" + functionName + "' has no receiver");
}

// Fires the current state's events in the stretch just covered. For a loop going from 0.9 to 1.1,
// k runs over plays 0 and 1: an event at 0 gives times 0 and 1, and only 1 lies in (0.9, 1.1], so
// it fires once. Backward play fires none.
void Animator::FireEvents(LayerData& l, double from, double to) {
    const StateData& s = l.states[l.state];
    if (s.eventOrder.empty() || to < from) return;
    unsigned serial = serial_;
    // Each event fires when its time, in any play of a loop, lies in the stretch covered this
    // advance: [from, to] on entry, (from, to] afterwards.
    double first = s.src->loop ? std::floor(from) : 0.0;
    double last = s.src->loop ? std::floor(to) : 0.0;
    // Limits one call to 64 plays, so a huge time step on a short loop cannot stall the frame.
    int guard = 0;
    for (double k = first; k <= last && guard < 64; k += 1.0, ++guard)
        for (int e : s.eventOrder) {
            double t = k + s.src->events[e].time;
            bool after = l.inclusiveStart ? t >= from : t > from;
            if (!after || t > to) continue;
            Dispatch(s.src->events[e].functionName);
            // A handler that switched state, rebound or swapped the controller ends this walk.
            if (serial_ != serial || bound_ != controller) return;
        }
}

bool Animator::OutOfSight() const {
    if (cullingMode == CullingMode::AlwaysAnimate) return false;
    // A run that draws nothing has no one to see the pose.
    if (Application::isBatchMode) return true;
    // With no camera at all (a test scene, a tool) nothing counts as out of sight.
    if (sights.empty()) return false;
    // Distance alone decides, not the view direction: an object behind a camera but within its
    // reach still counts as in sight.
    const Vec3 p = transform()->position();
    for (const Sight& s : sights)
        if ((p - s.position).sqrMagnitude() <= s.reach2) return false;
    return true;
}

void Animator::ApplyMotions() {
    if (culled_) return;
    Transform& root = *transform();
    for (size_t li = 0; li < layers_.size(); ++li) {
        LayerData& l = layers_[li];
        if (l.state < 0 || l.weight <= 0.0f) continue;
        // Turns the clock into a motion time from 0 to 1: a loop at 2.25 samples 0.25, while a
        // state that does not loop holds its end, so 1.7 samples 1.
        auto pose = [&](int state, double time, float w) {
            const AnimatorState& s = *l.states[state].src;
            if (!s.motion || w <= 0.0f) return;
            float t =
                s.loop ? static_cast<float>(time - std::floor(time)) : static_cast<float>(std::clamp(time, 0.0, 1.0));
            s.motion(root, t, w);
        };
        if (l.fadingFrom >= 0) {
            // The outgoing state is applied at full layer weight and the incoming one over it with
            // a growing share. At 0.3 of a 1.2 second fade on a layer of weight 0.8, the incoming
            // weight is 0.8 * 0.25 = 0.2.
            pose(l.fadingFrom, l.fadingFromTime, l.weight);
            pose(l.state, l.time, l.weight * Mathf::Clamp01(l.fadeElapsed / l.fadeDuration));
        } else {
            pose(l.state, l.time, l.weight);
        }
    }
}

void Animator::Advance(float seconds) {
    EnsureBound();
    if (!bound_) return;
    float dt = seconds * speed_;
    for (size_t li = 0; li < layers_.size(); ++li) {
        LayerData& l = layers_[li];
        // Runs before the clock moves, so a state entered here already advances by this frame's
        // time.
        TakeTransitions(l);
        if (l.state < 0) continue;
        const AnimatorState& s = *l.states[l.state].src;
        double before = l.time;
        // The clock counts plays, not seconds: 0.02 seconds of a 0.5 second state add 0.04. The
        // lower bound on length avoids division by zero.
        l.time += dt * s.speed / std::max(s.length, 1e-4f);
        if (!s.loop && l.time < 0.0) l.time = 0.0;
        if (l.fadingFrom >= 0) {
            const AnimatorState& f = *l.states[l.fadingFrom].src;
            l.fadingFromTime += dt * f.speed / std::max(f.length, 1e-4f);
            // The absolute value lets a fade finish even when the animator runs backwards.
            l.fadeElapsed += std::fabs(dt);
            if (l.fadeElapsed >= l.fadeDuration) l.fadingFrom = -1;
        }
        // A frozen animator fires nothing, not even the events at its entry time.
        if (dt <= 0.0f) continue;
        unsigned serial = serial_;
        if (!l.states[l.state].eventOrder.empty()) {
            // Non-looping events live in the first play only.
            FireEvents(l, before, s.loop ? l.time : std::min(l.time, 1.0));
            if (bound_ != controller) return;  // a handler swapped the controller; rebind next time
        }
        // If a handler entered a state, its inclusiveStart must survive until the next advance, or
        // events at its entry time would be lost. After a rebind, l refers to data that was
        // replaced and must not be touched.
        if (serial_ == serial) l.inclusiveStart = false;
    }
    // Comes after all layers have moved, so poses reflect this frame's transitions and any state a
    // handler switched to.
    ApplyMotions();
}

}  // namespace engine
