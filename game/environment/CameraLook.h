#pragma once
// Keeps an interface element over a spot in the world: every frame the element moves to the
// screen point half a unit below the target (markers, labels that follow a figure). The element
// must sit on a screen-space canvas, where a transform position is in screen pixels.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

using engine::Camera;
using engine::Component;
using engine::Ref;
using engine::Transform;

class CameraLook : public Component {
public:
    /// (editor) The world object followed.
    Ref<Transform> target;
    /// (editor) Kept for the designers; nothing reads it.
    Ref<Transform> targetY;
    /// (editor) The interface element moved.
    Ref<Transform> t;

    /// Own transform and the scene's main camera.
    void Start() override;
    /// Moves `t` to the main camera's screen point of the spot below `target`.
    void Update() override;

private:
    Ref<Transform> tr;
    Ref<Camera> c;
};
