#include "SwayScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "game/shell/SA.h"

using engine::GameObject;
using engine::Rigidbody;
using engine::Time;
using engine::Vec3;

SwayScript* SwayScript::Of(GameObject& object) { return object.GetComponentInParent<SwayScript>(); }

void SwayScript::Awake() {
    Rigidbody* body = gameObject()->GetComponent<Rigidbody>();
    if (!body) body = gameObject()->AddComponent<Rigidbody>();
    // Moved by this script alone: nothing pushes it, nothing pulls it down.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    rb = body;
}

void SwayScript::Start() {
    placed_ = transform()->position();
    right_ = transform()->right();
}

void SwayScript::FixedUpdate() {
    // The clock starts with the run and then keeps going: after the end the object still swings.
    if (!running_ && SA::Hide::isGame) running_ = true;
    const float now = clock_;
    if (running_) clock_ += Time::fixedDeltaTime;
    if (held_ || sway.still()) return;
    shift_ = sway.OffsetAt(now);
    const Vec3 target = placed_ + right_ * shift_;
    if (Rigidbody* body = rb.get())
        body->MovePosition(target);
    else
        transform()->SetPosition(target);
}
