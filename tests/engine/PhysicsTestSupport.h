/*
 * Turns physics callbacks into plain strings, so a test can count messages instead of keeping its
 * own flags. Listen attaches the recorder to an object and points it at the test's list; several
 * objects may share one list, which then holds their messages in order of arrival.
 */
#pragma once
// Shared helpers of the physics tests: a component that writes every contact message it gets
// into a shared list ("self:enter:other"), and builders for the smallest bodies and colliders.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::Component;
using engine::GameObject;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Transform;
using engine::Vec3;

class ContactLog : public Component {
public:
    // Not owned. Listen sets it, and both Add and Count use it unchecked, so the list must outlive
    // the contacts.
    std::vector<std::string>* out = nullptr;
    std::vector<Collision> collisions;  // copies of what OnCollisionEnter saw
    void OnTriggerEnter(Collider& c) override { Add("trigger-enter", c); }
    void OnTriggerExit(Collider& c) override { Add("trigger-exit", c); }
    void OnCollisionEnter(Collision& c) override {
        collisions.push_back(c);
        Add("collision-enter", *c.collider);
    }
    void OnCollisionExit(Collision& c) override { Add("collision-exit", *c.collider); }
    // Counts entries that start with this object's name and the kind, whatever the other object
    // is. Objects with the same name on one list are counted together.
    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& s : *out)
            if (s.rfind(name() + ":" + kind + ":", 0) == 0) ++n;
        return n;
    }

private:
    void Add(const char* kind, Collider& other) { out->push_back(name() + ":" + kind + ":" + other.name()); }
};

inline ContactLog* Listen(GameObject* go, std::vector<std::string>& out) {
    auto* l = go->AddComponent<ContactLog>();
    l->out = &out;
    return l;
}

inline BoxCollider* MakeBox(const std::string& name, Vec3 at, Vec3 size, bool trigger = false,
                            Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    // This is the world position, also under a parent, since it is set after parenting.
    go->transform()->SetPosition(at);
    auto* b = go->AddComponent<BoxCollider>();
    b->SetSize(size);
    b->SetIsTrigger(trigger);
    return b;
}

/// A sphere body that floats (no gravity) unless told otherwise.
inline Rigidbody* MakeBall(const std::string& name, Vec3 at, float radius = 0.5f, bool gravity = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(gravity);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    return rb;
}

// Compares whole strings, so the other object's name must match too.
inline int CountOf(const std::vector<std::string>& v, const std::string& s) {
    int n = 0;
    for (auto& x : v)
        if (x == s) ++n;
    return n;
}
