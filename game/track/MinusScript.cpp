/*
 * Pops up signed health changes as floating texts drawn from a fixed pool. Awake sizes t_, whose
 * length is the number of usable slots and bounds both Show and Update. Minus and Plus go through
 * Show, which fills the next slot and restarts its clock; Update then raises, fades and hides it.
 */
#include "MinusScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/gameplay/PlayerScript.h"

using engine::Camera;
using engine::Log;
using engine::Quat;
using engine::Random;
using engine::Rgba;
using engine::Text;
using engine::Time;
using engine::Transform;
using engine::Vec3;

void MinusScript::Awake() {
    if (trTexts.size() != txtTexts.size())
        Log::Warning("MinusScript: txtTexts and trTexts differ in length; using the shorter");
    t_.assign(std::min(txtTexts.size(), trTexts.size()), 0.0f);
}

void MinusScript::Minus(int m) { Show('-', m, colA); }
void MinusScript::Plus(int p) { Show('+', p, colAP); }

void MinusScript::Show(char sign, int amount, Rgba colour) {
    const int n = static_cast<int>(t_.size());
    if (n == 0) return;
    // Slots are taken in turn: with 3 slots, calls use 0, 1, 2 and then 0 again, cutting short a
    // popup still running there.
    const int i = index_ % n;
    Text* txt = txtTexts[i].get();
    Transform* tr = trTexts[i].get();
    if (!txt || !tr) {
        // The turn still counts, so a slot with a missing reference loses its own popup but does
        // not hold up the slots after it.
        ++index_;
        return;
    }
    txt->text.clear();
    txt->text += sign;
    txt->text += std::to_string(amount);
    tr->gameObject()->SetActive(true);

    Camera* cam = Camera::main();
    PlayerScript* player = PlayerScript::scr.get();
    const float r = Random::Look().Range(-50.0f, 50.0f);
    // Without a camera or character the popup still shows, at the place its slot last had.
    if (cam && player && player->tr) {
        Vec3 p = cam->WorldToScreenPoint(player->tr->position() + Vec3::up() * 3.0f);
        p.z = 0.0f;
        tr->SetPosition(p + Vec3::right() * r);
    }
    tr->SetRotation(Quat::Euler(0.0f, 0.0f, Random::Look().Range(-10.0f, 10.0f)));
    txt->color = colour;
    myC = colour;
    t_[i] = 0.0f;
    ++index_;
}

void MinusScript::Update() {
    const float dt = Time::deltaTime;
    for (size_t i = 0; i < t_.size(); ++i) {
        // A popup that has run its course waits for the next Show: skipped before its
        // references are looked up (most of them, most frames).
        if (t_[i] > 1.0f) continue;
        Transform* tr = trTexts[i].get();
        Text* txt = txtTexts[i].get();
        if (!tr || !txt || !tr->gameObject()->activeSelf()) continue;
        // A life lasts 1.5 seconds, over which the text climbs about 150 units.
        t_[i] += dt / 1.5f;
        tr->SetPosition(tr->position() + Vec3::up() * (dt * 100.0f));
        // With cc at 0.5 the blend is 0 at half life, 0.5 at t_ 0.75 and 1 at the end.
        if (t_[i] >= cc) txt->color = Rgba::Lerp(myC, colB, (t_[i] - cc) / cc);
        if (t_[i] >= 1.0f) tr->gameObject()->SetActive(false);
    }
}
