/*
 * Compares each field with the camera rig's z every frame; one shared counter gives every jump its
 * own slot.
 */
#include "CloudSet.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/gameplay/CameraScript.h"

using engine::Ref;
using engine::Transform;

void CloudSet::Update() {
    CameraScript* rig = CameraScript::scr.get();
    if (!rig) return;
    const float cameraZ = rig->transform()->position().z;
    for (const Ref<Transform>& ref : tr) {
        Transform* set = ref.get();
        if (!set) continue;
        if (cameraZ > set->position().z + 0.5f * dist_) {
            // Counted up before use: the first jump makes it 3 and lands at z = 450.
            ++index_;
            set->SetPosition({0.0f, -17.0f, dist_ * static_cast<float>(index_)});
        }
    }
}
