#include "EndWall.h"

#include <cstdio>
#include <locale>

#include "FlyingDebris.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh.h"
#include "game/gameplay/TimeManager.h"

using engine::Collider;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Random;
using engine::RandomStream;
using engine::Ref;
using engine::TextMesh;
using engine::Time;
using engine::Transform;
using engine::Vec3;
namespace Mathf = engine::Mathf;

std::string EndWall::LabelFor(float multi, char decimalPoint) {
    // Seven significant digits is the shortest form that reads a float back unchanged in
    // practice ("1.5", "2", "12.25"), the way a phone shows a number by default.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(multi));
    std::string s = std::string("x") + buf;
    for (char& c : s)
        if (c == '.') c = decimalPoint;
    return s;
}

char EndWall::DeviceDecimalPoint() {
    // The device's own language settings, not the program's "C" default; a machine without
    // usable settings falls back to the point.
    static const char point = [] {
        try {
            return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
        } catch (const std::exception&) {
            return '.';
        }
    }();
    return point;
}

void EndWall::Start() {
    if (TextMesh* label = txt.get()) label->text = LabelFor(multi, DeviceDecimalPoint());
}

void EndWall::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("EnemyEnd")) return;
    hitPoint_ = other.transform()->position();
    hitKnown_ = true;
    Bruch();
}

void EndWall::Bruch() {
    if (TimeManager* tm = TimeManager::scr.get()) tm->Slowmo(0.05f, 12.0f, 0.25f);
    if (Collider* c = gameObject()->GetComponent<Collider>()) c->SetEnabled(false);
    if (TextMesh* label = txt.get()) label->gameObject()->SetActive(false);
    Burst();
}

void EndWall::Burst() {
    if (burst_) return;
    burst_ = true;
    if (MeshRenderer* pane = glass.get()) pane->SetEnabled(false);
    GameObject* container = shards.get();
    if (!container) return;
    container->SetActive(true);
    shrinking_ = true;
    // The shards fly on ahead, away from where the body went through (the pane's middle when
    // the wall was smashed by a call rather than a body), faster the nearer they were.
    Transform* own = transform();
    Vec3 ahead = own->forward();
    Vec3 hit = hitKnown_ ? hitPoint_ : (glass ? glass->transform()->position() : own->position());
    Vec3 from = hit - ahead * 2.0f;
    FlyingDebris* flight = shardFlight.get();
    if (!flight) return;
    const float ground = own->position().y;
    RandomStream& look = Random::Look();
    for (size_t i = 0; i < flight->pieces.size(); ++i) {
        Transform* shard = flight->pieces[i].get();
        if (!shard) continue;
        Vec3 away = shard->position() - from;
        float near = 1.0f - Mathf::Clamp01(away.magnitude() / 40.0f);
        flight->Launch(i, away.normalized() * (look.Range(3.0f, 6.0f) + 8.0f * near), look.insideUnitSphere() * 8.0f,
                       ground);
    }
}

void EndWall::Update() {
    if (!shrinking_) return;
    shrink_ += Time::deltaTime / kShardLife;
    Vec3 s = Vec3::Lerp(Vec3::one(), Vec3::zero(), Mathf::Clamp01(shrink_));
    if (FlyingDebris* flight = shardFlight.get())
        for (const Ref<Transform>& ref : flight->pieces)
            if (Transform* shard = ref.get()) shard->SetLocalScale(s);
    if (shrink_ >= 1.0f) {
        shrinking_ = false;
        if (GameObject* container = shards.get()) container->SetActive(false);
    }
}
