/*
 * Compares the structure with the running character after the frame's updates and, the first time
 * it lies far enough behind, switches off its mesh and text renderers once.
 */
#include "ClearWhenPassed.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh.h"
#include "game/gameplay/PlayerScript.h"

using engine::MeshRenderer;
using engine::TextMesh;
using engine::Vec3;

bool ClearWhenPassed::Passed(Vec3 at, Vec3 from, Vec3 forward) {
    forward.y = 0;
    // A forward that is almost vertical has no ground direction left to normalise, so it counts as
    // not passed.
    if (forward.sqrMagnitude() < 1e-6f) return false;
    // Running along +z from z = 10, a structure at z = 8 gives -2 and has passed; at z = 9 it
    // gives -1 and has not.
    return Vec3::Dot(at - from, forward.normalized()) < -kBehind;
}

void ClearWhenPassed::LateUpdate() {
    if (cleared_) return;
    PlayerScript* p = PlayerScript::scr.get();
    if (!p || !p->tr || !Passed(transform()->position(), p->tr->position(), p->tr->forward())) return;
    cleared_ = true;
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(false);
    for (TextMesh* t : gameObject()->GetComponentsInChildren<TextMesh>(true)) t->SetEnabled(false);
}
