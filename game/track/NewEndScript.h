#pragma once
// Lays out the finale's 100 numbered platforms beyond the end of the track: 5 units apart along
// its object's +z, from 5 to 500, zigzagging sideways so that no platform sits less than 2
// units across from the one before (the first at least 2 off the centre line).
#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace engine {
struct Prefab;
}  // namespace engine

using engine::Component;
using engine::Prefab;
using engine::Vec3;

class NewEndScript : public Component {
public:
    static constexpr int kCount = 100;
    static constexpr float kSpacing = 5.0f;
    static constexpr float kMinShift = 2.0f;

    /// (editor) One platform; an EndPlatte sits on it or on one of its children. A registered
    /// template, not owned here.
    const Prefab* pref = nullptr;

    void Start() override;

private:
    Vec3 preV3{};
    Vec3 v3{};
};
