#include "CameraLook.h"

#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"

using engine::Camera;
using engine::Transform;
using engine::Vec3;

void CameraLook::Start() {
    tr = transform();
    c = Camera::main();
}

void CameraLook::Update() {
    // A camera made after this started (a level that builds its own) is picked up late.
    if (!c) c = Camera::main();
    Camera* cam = c.get();
    Transform* element = t.get();
    Transform* followed = target.get();
    if (!cam || !element || !followed) return;
    Vec3 screen = cam->WorldToScreenPoint(followed->position() - Vec3::up() * 0.5f);
    // Screen z is a distance in the world; on the flat canvas the element keeps its own depth.
    element->SetPosition({screen.x, screen.y, element->position().z});
}
