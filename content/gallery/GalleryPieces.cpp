/*
 * Builds one scene in a single pass: camera and light, a turning stage with a cannon and a row of
 * figures, then the canvas over them. The figures come from CharacterSkins but play a controller
 * made here, which poses the "Pivot" child that CharacterSkins gives each skin. Later steps use
 * what earlier ones leave: the loop collects the animators for MedusaHair and the lead's marker
 * for CameraLook. MedusaHair and IconPreview are filled while their objects are inactive and
 * switched on afterwards. A GalleryScript then keeps the page changing by toggling the object that
 * carries MedusaHair.
 */
#include "GalleryPieces.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GalleryScript.h"
#include "GalleryTurntable.h"
#include "content/gameplay/CharacterSkins.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/environment/CameraLook.h"
#include "game/environment/CanonScript.h"
#include "game/environment/IconPreview.h"
#include "game/environment/MedusaHair.h"
#include "game/environment/NewBehaviourScript.h"
#include "game/gameplay/PortalTypes.h"
#include "game/shell/CanvasSetup.h"
#include "game/shell/StandardAssets.h"
#include "game/ui_kit/Resources.h"
#include "game/ui_kit/WidgetTemplate.h"

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorLayer;
using engine::Camera;
using engine::Canvas;
using engine::EventSystem;
using engine::GameObject;
using engine::Light;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Quat;
using engine::Ref;
using engine::Rgba;
using engine::Scene;
using engine::Text;
using engine::Transform;
using engine::UI;
using engine::Vec2;
using engine::Vec3;
using ui_kit::WidgetTemplate;

namespace {
// Three ways of standing still, all on the figure's pivot: breathing, swaying from foot to foot,
// looking round. Lengths differ so that even two figures on one variant drift apart.
void PosePivot(Transform& root, Vec3 lift, Quat turn, float weight) {
    // Blends from the pivot's present pose instead of setting it, so a weight of 1 lands on the
    // target and a smaller one goes part of the way. A root without a "Pivot" child is left alone.
    if (Transform* p = root.Find("Pivot")) {
        p->SetLocalPosition(Vec3::Lerp(p->localPosition(), lift, weight));
        p->SetLocalRotation(Quat::Lerp(p->localRotation(), turn, weight));
    }
}

// The controller is built on the first call and shared by all the figures and by later builds of
// the page. Its motions therefore keep no state of their own and work on the root they are handed.
std::shared_ptr<const AnimatorController> CrowdIdles() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("Crowd idles");
        AnimatorLayer& layer = c->AddLayer("Base");
        // One full turn in radians: as t goes from 0 to 1 the sine makes a whole wave and ends at
        // the pose it began with, so the loops have no jump.
        constexpr float kTurn = 6.2831853f;
        layer.AddState("Idle0", 1.6f, true, [](Transform& root, float t, float w) {
            PosePivot(root, {0, 0.05f * std::sin(t * kTurn), 0}, Quat::identity(), w);
        });
        // Shift and roll use the same sine, so they peak together: at t = 0.25 the pivot is 0.06
        // along x and rolled 7 degrees.
        layer.AddState("Idle1", 2.2f, true, [](Transform& root, float t, float w) {
            PosePivot(root, {0.06f * std::sin(t * kTurn), 0, 0}, Quat::Euler(0, 0, 7 * std::sin(t * kTurn)), w);
        });
        layer.AddState("Idle2", 3.0f, true, [](Transform& root, float t, float w) {
            PosePivot(root, {0, 0, 0}, Quat::Euler(0, 40 * std::sin(t * kTurn), 0), w);
        });
        layer.defaultState = "Idle0";
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

// The scale also applies to anything parented to the prop. The barrel's local offset of 0.6 up,
// under the cannon's y scale of 0.5, becomes 0.3 on the stage.
GameObject* Prop(const std::string& name, Transform* parent, const std::shared_ptr<Mesh>& mesh, Vec3 at, Vec3 scale,
                 Vec3 euler, Rgba color) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalRotation(Quat::Euler(euler));
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterial(Material::Create(engine::ShaderKind::Lit, color, name));
    return go;
}
}  // namespace

void GalleryPieces::Build(Scene&) {
    // Comes first because the icon sheet further down reads Resources::scr.
    ui_kit::Resources::Create();

    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    // Pitched 15 degrees down from 4.4 high and 13.5 back, the centre of the view crosses the
    // crowd's row at a height of about 0.8, just above the stage at 0.6.
    eye->transform()->SetPositionAndRotation({0, 4.4f, -13.5f}, Quat::Euler(15, 0, 0));
    auto* cam = eye->AddComponent<Camera>();
    // The crowd spans the width of a 9:16 screen; a narrower one opens the view upward rather
    // than cutting off the figures at the ends of the row.
    constexpr float kDeg = 0.0174533f, kPhone = 0.5625f;
    cam->fieldOfView = 50.0f;
    // Keeps tan(fov / 2) * aspect constant, which fixes the visible width. At an aspect of 0.45
    // the tangent 0.466 grows by 0.5625 / 0.45 = 1.25 to 0.583, giving about 60.5 degrees. The
    // test above zero guards the division.
    if (cam->aspect() > 0 && cam->aspect() < kPhone)
        cam->fieldOfView = 2.0f * std::atan(std::tan(25.0f * kDeg) * kPhone / cam->aspect()) / kDeg;
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = {0.62f, 0.78f, 0.94f, 1};
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quat::Euler(45, -30, 0));
    auto* light = sun->AddComponent<Light>();
    light->type = Light::Type::Directional;
    light->intensity = 1.1f;

    // The stage: a round floor, a cannon at its side, and the crowd facing the camera.
    GameObject* stage = GameObject::Create("Stage");
    stage->transform()->SetPosition({0, 0.6f, 0});
    stage->AddComponent<GalleryTurntable>();
    Prop("Floor", stage->transform(), Mesh::Cylinder(32), {0, -0.05f, 0}, {8.6f, 0.05f, 3.6f}, {0, 0, 0},
         {0.93f, 0.9f, 0.84f, 1});
    GameObject* cannon = Prop("Cannon", stage->transform(), Mesh::Cube(), {-3.7f, 0.25f, 0.8f}, {0.6f, 0.5f, 0.8f},
                              {0, 0, 0}, {0.45f, 0.3f, 0.2f, 1});
    Prop("Barrel", cannon->transform(), Mesh::Cylinder(16), {0, 0.6f, 0.3f}, {0.45f, 0.9f, 0.45f}, {-60, 0, 0},
         {0.25f, 0.25f, 0.28f, 1});
    cannon->AddComponent<CanonScript>();

    GameObject* crowd = GameObject::Create("Crowd", stage->transform());
    crowd->AddComponent<NewBehaviourScript>();
    // Each row is the pair of kinds for one slot, in the order CharacterSkins::Build takes them.
    // The table is sized by kCrowd, so a larger crowd needs more rows here.
    const PortalFusion kForms[kCrowd][2] = {{PortalFusion::Human, PortalFusion::Human},
                                            {PortalFusion::Fire, PortalFusion::Heart},
                                            {PortalFusion::Water, PortalFusion::Water},
                                            {PortalFusion::Thunder, PortalFusion::Fire},
                                            {PortalFusion::Heart, PortalFusion::Thunder}};
    std::vector<Ref<Animator>> animators;
    Transform* lead = nullptr;
    for (int i = 0; i < kCrowd; ++i) {
        GameObject* slot = GameObject::Create("Slot" + std::to_string(i), crowd->transform());
        // The slots stand at x = -2.9, -1.45, 0, 1.45 and 2.9, centred on the stage's axis. The
        // half turn below makes the figures, modelled facing +z, look toward the camera at
        // negative z.
        slot->transform()->SetLocalPosition({-2.9f + 1.45f * static_cast<float>(i), 0, 0});
        slot->transform()->SetLocalRotation(Quat::Euler(0, 180, 0));
        // Stages alternate 0, 1, 0, 1, 0, and from stage 1 on the bodies carry the marks of their
        // kinds.
        const int form = i % 2;
        GameObject* skin = CharacterSkins::Build(kForms[i][0], kForms[i][1], form, slot->transform());
        // Build returns the skin inactive with the game's controller on it; swapping it before
        // SetActive means the figure first wakes with the crowd's idles.
        skin->GetComponent<Animator>()->controller = CrowdIdles();
        skin->SetActive(true);
        animators.push_back(skin->GetComponent<Animator>());
        // The lead is slot 3, a stage 1 figure. Its marker hangs on the unscaled slot, not the
        // skin, because Height already includes the stage's scale (2.2 * 1.15 = 2.53, so the
        // marker sits at 3.43) and so that the idle's motion does not shake the tag.
        if (i == kCrowd - 2) {
            GameObject* mark = GameObject::Create("Tag point", slot->transform());
            mark->transform()->SetLocalPosition({0, CharacterSkins::Height(form) + 0.9f, 0});
            lead = mark->transform();
        }
    }
    // The idle variety, on its own switch: the page turns it off and on every few seconds, and
    // each time every figure picks its idle and its moment in it again.
    GameObject* variety = GameObject::Create("Idle variety", crowd->transform());
    variety->SetActive(false);
    auto* hair = variety->AddComponent<MedusaHair>();
    hair->anim = animators;
    // Has to agree with the number of "Idle" states in CrowdIdles.
    hair->c = kIdleVariants;
    variety->SetActive(true);

    // The screen, scaled as the game's screens are to the page's camera.
    Canvas* canvas = UI::CreateCanvas("Pieces Canvas");
    canvas->gameObject()->AddComponent<CanvasSetup>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Transform* root = canvas->transform();
    WidgetTemplate::TransparentPlate(root, "TitlePlate", {0, 585}, {660, 90});
    WidgetTemplate::Outlined(WidgetTemplate::Label(root, "Title", "KIT - SCENE PIECES", {0, 585}, {620, 80}, 48));
    WidgetTemplate::Outlined(
        WidgetTemplate::Label(root, "Crowd caption", "MedusaHair: each its own idle", {0, -90}, {660, 60}, 34));

    // The lead's name tag, kept over it by CameraLook as the stage swings.
    Text* tag = WidgetTemplate::Label(root, "Lead tag", "CameraLook", {0, 0}, {300, 50}, 30);
    WidgetTemplate::Outlined(tag);
    auto* look = GameObject::Create("Tag follower")->AddComponent<CameraLook>();
    look->target = lead;
    look->t = tag->transform();

    // The variant's icon sheet: two rows of five on a plate.
    WidgetTemplate::Outlined(WidgetTemplate::Label(root, "Sheet caption", "IconPreview", {0, -190}, {660, 60}, 34));
    WidgetTemplate::TransparentPlate(root, "SheetPlate", {0, -375}, {630, 270});
    engine::RectTransform* sheet = UI::CreateRect("Icon sheet", root);
    // 20 smaller than the plate each way and on the same centre, which leaves a margin of 10 all
    // round.
    sheet->SetSizeDelta({610, 250});
    sheet->SetAnchoredPosition({0, -375});
    sheet->gameObject()->SetActive(false);
    auto* preview = sheet->gameObject()->AddComponent<IconPreview>();
    // Without a Resources instance the list stays empty, and the sheet is still switched on.
    if (ui_kit::Resources* kit = ui_kit::Resources::scr.get())
        for (int i = 0; i < 10; ++i) preview->icons.push_back(kit->GetIcon(static_cast<StandardAssets::UIIcon>(i)));
    sheet->gameObject()->SetActive(true);

    auto* script = GameObject::Create("Gallery")->AddComponent<GalleryScript>();
    // GalleryScript switches its popup off and on every two seconds, which here sets off the new
    // shuffle. Its reveal stays unset, and the script skips it when null.
    script->popup = variety;
}
