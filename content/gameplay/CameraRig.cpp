#include "CameraRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "game/environment/FixMobileDepth.h"
#include "game/ui_kit/WorldLabelSpacing.h"

using engine::Camera;
using engine::GameObject;
using engine::Quat;

std::vector<CameraScript::CameraValues> CameraRig::Poses() {
    using T = CameraScript::CameraType;
    return {
        // Close behind and above: the character stands big in the lower half and the first
        // gates show ahead below the menu's title.
        {T::Start, {0, 4.0f, -7.5f}, {8, 0, 0}},
        // Higher and further back while running, so the next pair of gates is in view early;
        // health pushes it further back along this offset.
        {T::Follow, {0, 12.0f, -12.0f}, {38, 0, 0}},
        // Fever: wider still, the bursting buildings fill the screen.
        {T::Fever, {0, 14.0f, -15.0f}, {38, 0, 0}},
        // The sprint: high enough over the monster's shoulders that the end enemy ahead stays
        // in view above it, whatever the monster's size.
        {T::TackleRun, {0, 13.0f, -13.0f}, {34, 0, 0}},
        // Within reach: square from the side and a little ahead, the character and the enemy
        // side by side in frame for the hit, neither in front of the other. This offset is read
        // across, up and along the run toward the enemy; the camera looks between the two.
        {T::EndTackle, {22.0f, 7.0f, 4.0f}, {15, -90, 0}},
        // The enemy's flight: behind and above it, the numbered platforms ahead.
        {T::End, {0, 7.0f, -15.0f}, {22, 0, 0}},
        // The landing: high over the final platform, looking down on it.
        {T::EndPlatte, {0, 8.0f, -8.0f}, {42, 0, 0}},
    };
}

GameObject* CameraRig::Build() {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    auto poses = Poses();
    go->transform()->SetPositionAndRotation(poses.front().pos, Quat::Euler(poses.front().rot));
    auto* cam = go->AddComponent<Camera>();
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 600.0f;
    // Depth for the effects that read it (soft particles, the water's edge), phones included.
    go->AddComponent<FixMobileDepth>();
    auto* rig = go->AddComponent<CameraScript>();
    rig->cameraValues = std::move(poses);
    // The world's labels are spaced as this camera sees them, on the menu as in play.
    go->AddComponent<ui_kit::WorldLabelSpacing>();
    return go;
}
