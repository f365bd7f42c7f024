/*
 * Builds the row of platforms once, at Start, keeping the last spot in preV3 to space the next
 * one.
 */
#include "NewEndScript.h"

#include <cmath>

#include "EndPlatte.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

using engine::GameObject;
using engine::Instantiate;
using engine::Log;
using engine::Random;

void NewEndScript::Start() {
    if (!pref) {
        Log::Error("NewEndScript: pref is not set; the finale has no platforms");
        return;
    }
    v3.z = 0.0f;
    for (int i = 0; i < kCount; ++i) {
        GameObject* platform = Instantiate(pref, transform());
        v3.z += kSpacing;
        // Ten positions, -5 .. 4; redrawn until the platform stands clear of the one before.
        int x = Random::Range(-5, 5);
        while (std::fabs(preV3.x - static_cast<float>(x)) < kMinShift) x = Random::Range(-5, 5);
        // At most three of the ten values are refused, after an x of 0 these being -1, 0 and 1, so
        // a redraw can succeed.
        v3.x = static_cast<float>(x);
        preV3 = v3;
        // The spot is already counted, so a platform that was not created leaves a gap and the
        // others keep their places and numbers.
        if (!platform) continue;
        platform->transform()->SetLocalPosition({v3.x, v3.y, v3.z});
        if (EndPlatte* p = platform->GetComponentInChildren<EndPlatte>(true)) p->Init(i);
    }
}
