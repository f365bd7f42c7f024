/*
 * Turns engine callbacks into "label:Moment" strings appended to a vector that the test owns.
 * Several recorders can point at the same vector, so their entries interleave in call order, and
 * Count reads that list back.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

using engine::Collider;
using engine::Collision;
using engine::Component;

/// Writes every moment it receives, with its label, into a shared list, so tests can assert
/// the order in which the engine calls components.
class MomentRecorder : public Component {
public:
    // Not owned: the list must outlive the recorder or be unhooked first, since OnDisable and
    // OnDestroy write to it too. Moments that arrive while this is null are dropped.
    std::vector<std::string>* out = nullptr;
    std::string label;
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnTriggerEnter(Collider&) override { Add("OnTriggerEnter"); }
    void OnTriggerExit(Collider&) override { Add("OnTriggerExit"); }
    void OnCollisionEnter(Collision&) override { Add("OnCollisionEnter"); }
    void OnCollisionExit(Collision&) override { Add("OnCollisionExit"); }
    // Compares whole entries, so recorders sharing a label are counted together.
    int Count(const std::string& moment) const {
        int n = 0;
        if (out)
            for (auto& s : *out)
                if (s == label + ":" + moment) ++n;
        return n;
    }

private:
    void Add(const char* m) {
        if (out) out->push_back(label + ":" + m);
    }
};
