#include "TackleTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

using engine::Collider;

void TackleTrigger::OnTriggerEnter(Collider& other) {
    // Once per level: a character whose parts enter one by one still starts one sprint.
    if (raised_ || !other.gameObject()->CompareTag("Player")) return;
    raised_ = true;
    onEnter.Invoke();
}
