/*
 * Turns a contact with the character into one change of health. Start labels and arms the gate;
 * OnTriggerEnter lets the first contact through to Touch, which disarms the gate and its partner
 * before it asks Apply for the numbers. Apply only computes, and its one result feeds the popup
 * and then SetHealth.
 */
#include "MulScript.h"

#include <algorithm>
#include <limits>
#include <string>

#include "MinusScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh.h"
#include "game/gameplay/PlayerScript.h"

using engine::Collider;
using engine::Log;
using engine::MeshRenderer;
using engine::TextMesh;

namespace {
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

const char* MulScript::Symbol(Type t) {
    switch (t) {
        case Type::Add:
            return "+";
        case Type::Sub:
            return "-";
        case Type::Div:
            return "\xC3\xB7";  // ÷
        case Type::Mul:
            return "x";
    }
    // Reached by a number outside the four names, which the enum's int32_t can hold; callers test
    // for null.
    return nullptr;
}

bool MulScript::IsGood(Type t) { return t == Type::Add || t == Type::Mul; }

bool MulScript::Apply(Type t, int32_t value, int32_t h, int32_t& delta, bool& plus, int32_t& shown) {
    // Widened first, so that negating or multiplying the 32-bit inputs cannot overflow.
    const int64_t v = value, hh = h;
    switch (t) {
        case Type::Add:
            plus = true;
            shown = value;
            delta = value;
            return true;
        case Type::Sub:
            plus = false;
            shown = value;
            // Negating the lowest int32_t gives one more than 32 bits can hold, hence the clamp.
            delta = Clamp32(-v);
            return true;
        case Type::Div: {
            if (value == 0) return false;
            const int64_t q = hh / v;  // truncates toward zero, as the label promises
            plus = false;
            // The popup shows the loss, not the quotient: health 100 divided by 3 gives q 33,
            // shown 67 and delta -67.
            shown = Clamp32(hh - q);
            delta = Clamp32(q - hh);
            return true;
        }
        case Type::Mul:
            plus = true;
            // Multiplying is expressed as a gain: health 50 times 3 adds 50 * 2 = 100, which makes
            // 150.
            shown = Clamp32(hh * (v - 1));
            delta = shown;
            return true;
    }
    return false;
}

void MulScript::Start() {
    // A type without a symbol leaves label and panel as they were, yet the gate is still armed.
    if (const char* symbol = Symbol(type)) {
        if (TextMesh* label = txt.get()) label->text = std::string(symbol) + std::to_string(value);
        if (MeshRenderer* panel = mr.get()) panel->SetSharedMaterial(IsGood(type) ? matGood : matBad);
    }
    activ = true;
}

void MulScript::OnTriggerEnter(Collider& col) {
    if (!activ || !col.CompareTag("Player")) return;
    activ = false;
    Touch();
}

void MulScript::Touch() {
    // Disarming comes before the early returns below, so the gate is used up even when there is no
    // player or Apply refuses.
    if (Collider* own = gameObject()->GetComponent<Collider>()) own->SetEnabled(false);
    gameObject()->SetActive(false);
    activ = false;
    // The partner stays visible but can no longer be taken, even by a contact of this same step.
    if (MulScript* partner = other.get()) {
        partner->activ = false;
        if (Collider* c = partner->gameObject()->GetComponent<Collider>()) c->SetEnabled(false);
    }
    PlayerScript* player = PlayerScript::scr.get();
    if (!player) return;
    int32_t delta = 0, shown = 0;
    bool plus = false;
    if (!Apply(type, value, player->health, delta, plus, shown)) {
        if (type == Type::Div && value == 0)
            Log::Warning("MulScript: " + gameObject()->name + " divides by 0; gate skipped");
        return;
    }
    // The popup and the character's change of size are a gate's only feedback: no sound, no
    // pulse, no particles, so that a row of gates does not drown the sounds that matter.
    if (MinusScript* popup = player->minusScript.get()) {
        if (plus)
            popup->Plus(shown);
        else
            popup->Minus(shown);
    }
    // Passes the change, not the new total; it was worked out from the health before the gate.
    player->SetHealth(delta);
}
