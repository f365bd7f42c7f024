/*
 * On each enable, walks the animator list, skips empty references and starts every other animator
 * on a randomly numbered idle state at a random start time.
 */
#include "MedusaHair.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

using engine::Animator;
using engine::Random;
using engine::Ref;

void MedusaHair::OnEnable() {
    for (const Ref<Animator>& ref : anim) {
        Animator* a = ref.get();
        if (!a) continue;
        const std::string state = "Idle" + std::to_string(Random::Look().Range(0, c));
        a->Play(state, 0, Random::Look().value());
    }
}
