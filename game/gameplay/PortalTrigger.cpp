#include "PortalTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh.h"

using engine::GameObject;
using engine::MeshRenderer;
using engine::TextMesh;
using engine::Time;
using engine::Transform;
using engine::Vec3;
namespace Mathf = engine::Mathf;

void PortalTrigger::Start() {
    tr_ = transform();
    const Vec3 s = transform()->localScale();
    // Settle on the starting scale, swell to 110 % height, then flatten through zero.
    to_ = {s, Vec3{s.x, 1.1f * s.y, s.z}, Vec3{s.x, -0.01f, s.z}};
    // Nothing moves before the portal is passed: a level's many gates wait without a call.
    RestUpdate(!scale);
}

void PortalTrigger::Vanish() {
    scale = true;
    RestUpdate(false);
}

void PortalTrigger::Update() {
    Transform* t = tr_.get();
    if (!scale || !t || index_ >= static_cast<int>(to_.size())) {
        RestUpdate(true);  // nothing more to do until the next Vanish
        return;
    }
    // A passed portal flattens into the road; its name would stay behind as a squashed smear.
    if (TextMesh* a = txt.get(); a && a->gameObject()->activeSelf()) a->gameObject()->SetActive(false);
    const Vec3 g = to_[static_cast<size_t>(index_)];
    const float f = index_ == 0 ? 0.25f : Mathf::Clamp01(Time::deltaTime * 6.0f);
    Vec3 s = t->localScale();
    s = s + (g - s) * f;
    s = Vec3::MoveTowards(s, g, Time::deltaTime * 0.25f);
    t->SetLocalScale(s);
    if (s == g) ++index_;
}

void PortalTrigger::RefreshLook() {
    for (const FusionObject& f : fusionObjects) {
        const bool match = f.fusion == fusion;
        if (GameObject* o = f.obj.get()) o->SetActive(match);
        if (!match) continue;
        if (TextMesh* a = txt.get()) a->text = PortalFusionName(fusion);
        if (TextMesh* b = txt2.get()) b->text = PortalFusionName(fusion);
        if (MeshRenderer* m = mrOut.get()) m->SetSharedMaterial(f.matOut);
        if (MeshRenderer* m = mrIn.get()) m->SetSharedMaterial(f.matIn);
    }
}
