/*
 * Turns changes of enabled and active state into paired OnEnable and OnDisable calls, and keeps
 * the scene's lists in step by enlisting before the one and delisting before the other.
 * onEnableSent_ records which of the pair went last, so SetEnabled, Activate and Deactivate can
 * overlap without sending either twice. Coroutines and delayed calls are handed on to Scheduler.
 */
#include "Component.h"

#include "Coroutine.h"
#include "GameObject.h"
#include "Scene.h"
#include "Scheduler.h"
#include "Transform.h"

namespace engine {

const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Before Awake or on an inactive object only the flag changes; a later Activate reads it.
    if (!awoken_ || !gameObject_->activeInHierarchy() || destroyRequested_) return;
    if (e && !onEnableSent_) {
        // Set before the callback, so OnEnable may call SetEnabled(false) and still get its
        // OnDisable.
        onEnableSent_ = true;
        gameObject_->scene()->Enlist(this);
        OnEnable();
    } else if (!e && onEnableSent_) {
        onEnableSent_ = false;
        gameObject_->scene()->Delist(this);
        OnDisable();
    }
}

void Component::Activate() {
    if (!awoken_) {
        awoken_ = true;
        Awake();
    }
    // Awake may have disabled the component or deactivated its object.
    if (enabled_ && !onEnableSent_ && gameObject_->activeInHierarchy()) {
        onEnableSent_ = true;
        gameObject_->scene()->Enlist(this);
        OnEnable();
    }
}

void Component::Deactivate(bool stopCoroutines) {
    // Outside the test below, because a disabled component may still have coroutines running.
    if (stopCoroutines) Scheduler::StopAll(this);
    if (onEnableSent_) {
        onEnableSent_ = false;
        gameObject_->scene()->Delist(this);
        OnDisable();
    }
}

void Component::Rest(bool& flag, bool resting) {
    // Stored first, so the scene can read the new value.
    flag = resting;
    if (gameObject_) gameObject_->scene()->NoteResting(this);
}

void Component::RunStart() {
    started_ = true;
    Start();
}

int Component::StartCoroutine(Coroutine&& co) { return Scheduler::Start(this, std::move(co)); }
void Component::StopCoroutine(int id) { Scheduler::Stop(id); }
void Component::StopAllCoroutines() { Scheduler::StopAll(this); }
int Component::Invoke(std::function<void()> fn, float delay, float repeatRate) {
    return Scheduler::Invoke(this, std::move(fn), delay, repeatRate);
}
void Component::CancelInvoke() { Scheduler::CancelInvokes(this); }
bool Component::IsInvoking() const { return Scheduler::IsInvoking(this); }

}  // namespace engine
