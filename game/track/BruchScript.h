#pragma once
// One floor of a building: the intact floor and, hidden below it, the debris chunks it bursts
// into. A burst floor's chunks fly apart and shrink away over two seconds of scaled time; they
// only show (FlyingDebris), so the burst itself is all the game sees of them.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

using engine::Component;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Ref;

class FlyingDebris;

class BruchScript : public Component {
public:
    /// (editor) The debris chunks and their flight, still until the burst.
    Ref<FlyingDebris> debris;
    /// (editor) The chunks' renderers.
    std::vector<Ref<MeshRenderer>> mrs;
    /// The floor has burst.
    bool bruch = false;
    /// The break threshold the building writes: the floor bursts when the building's health
    /// falls to it or below.
    int32_t health = 0;
    /// (editor) The intact floor.
    Ref<MeshRenderer> mr;
    /// (editor) The chunks' container, inactive until the burst.
    Ref<GameObject> parentObject;

    /// Bursts the floor once, keeping every e-th chunk (1 keeps all; fever keeps a quarter).
    void Bruch(int e);

    bool shrinking() const { return scale_; }
    float shrink() const { return f_; }

    /// Gives the debris the floor's colour.
    void Start() override;
    void Update() override;

private:
    void Prepare();

    bool prepared_ = false;
    float f_ = 0.0f;
    bool scale_ = false;
};
