// The track's share of the game scene - what the track objects talk to: the zone changer with
// the four zones' sky, fog, haze and building colours, the pool of health popups, the fever bar
// and the prompt overlay.
#include "TrackScene.h"

#include <cmath>
#include <string>

#include "TrackLook.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Maths.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/environment/ZoneChanger.h"
#include "game/gameplay/FeverScript.h"
#include "game/gameplay/TutorialScript.h"
#include "game/shell/CanvasSetup.h"
#include "game/track/MinusScript.h"
#include "game/ui_kit/HudPiece.h"
#include "game/ui_kit/IconArt.h"
#include "game/ui_kit/WidgetTemplate.h"

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorLayer;
using engine::Canvas;
using engine::CanvasGroup;
using engine::FontStyle;
using engine::GameObject;
using engine::Image;
using engine::Material;
using engine::MeshRenderer;
using engine::RectTransform;
using engine::RenderSettings;
using engine::Rgba;
using engine::RoundedImage;
using engine::ShaderKind;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::UI;
using engine::Vec3;
namespace Maths = engine::Maths;

namespace {
using Zone = ZoneChanger::Zone;

// Three colours of one sky, in the order in which the brace lists in this namespace and in
// BuildZones give them.
struct SkyLook {
    Rgba top, horizon, bottom;
};

const SkyLook kNormalSky{{0.36f, 0.62f, 0.95f, 1}, {0.78f, 0.90f, 1.00f, 1}, {0.92f, 0.96f, 1.00f, 1}};

// Each call makes a separate material, so every zone has its own blend to fade. For the normal
// zone both looks are kNormalSky, and any value of _Blend draws the same picture.
std::shared_ptr<Material> Sky(const SkyLook& to, const char* name) {
    // Look 1 is the normal sky, look 2 the zone's: the zone fades in from the usual sky.
    auto m = Material::Create(ShaderKind::Sky, Rgba::white(), name);
    m->SetColor("_TopColor", kNormalSky.top);
    m->SetColor("_HorizonColor", kNormalSky.horizon);
    m->SetColor("_BottomColor", kNormalSky.bottom);
    m->SetColor("_TopColor2", to.top);
    m->SetColor("_HorizonColor2", to.horizon);
    m->SetColor("_BottomColor2", to.bottom);
    m->SetFloat("_Blend", 0.0f);
    return m;
}

// Only the sky material belongs to the record alone. The haze material and the building materials
// are the shared ones from TrackLook, so the zones differ there just in the colours stored beside
// them, vertFogColor and c.
ZoneChanger::ColorZone Record(Zone z, const SkyLook& sky, Rgba fog, Rgba vertFog, Rgba building) {
    ZoneChanger::ColorZone r;
    r.zone = z;
    r.n = ZoneChanger::ZoneName(z);
    r.sky = Sky(sky, (std::string("Sky") + ZoneChanger::ZoneName(z)).c_str());
    r.fogColor = fog;
    r.matVertFog = TrackLook::VerticalFog();
    r.vertFogColor = vertFog;
    r.building = TrackLook::BuildingMaterials();
    r.c = building;
    return r;
}

}  // namespace

void TrackScene::BuildZones() {
    GameObject* go = GameObject::Create("ZoneChanger");
    // The object stays off while its fields are filled and is switched on after the zone list is
    // complete, so nothing that runs on activation meets an empty list. The canvas builders below
    // follow the same order.
    go->SetActive(false);
    auto* zc = go->AddComponent<ZoneChanger>();
    zc->preVertFogColor = {0.85f, 0.93f, 1.0f, 0.0f};
    // Normal has to stay first, because the skybox below is taken from index 0.
    zc->zones = {
        Record(Zone::Normal, kNormalSky, {0.78f, 0.88f, 0.98f, 1}, {0.85f, 0.93f, 1.0f, 0.6f},
               TrackLook::BuildingColor()),
        Record(Zone::Fire, {{0.55f, 0.12f, 0.08f, 1}, {1.0f, 0.55f, 0.25f, 1}, {1.0f, 0.78f, 0.55f, 1}},
               {0.95f, 0.55f, 0.35f, 1}, {1.0f, 0.45f, 0.2f, 0.7f}, {0.62f, 0.30f, 0.24f, 1}),
        Record(Zone::Erde, {{0.42f, 0.34f, 0.20f, 1}, {0.85f, 0.75f, 0.50f, 1}, {0.92f, 0.86f, 0.66f, 1}},
               {0.76f, 0.66f, 0.46f, 1}, {0.70f, 0.55f, 0.30f, 0.7f}, {0.58f, 0.47f, 0.32f, 1}),
        Record(Zone::Water, {{0.08f, 0.28f, 0.68f, 1}, {0.45f, 0.75f, 1.0f, 1}, {0.72f, 0.90f, 1.0f, 1}},
               {0.45f, 0.70f, 0.95f, 1}, {0.30f, 0.60f, 1.0f, 0.7f}, {0.58f, 0.76f, 0.95f, 1}),
    };
    go->SetActive(true);

    RenderSettings::fog = true;
    RenderSettings::fogMode = RenderSettings::FogMode::Linear;
    RenderSettings::fogStartDistance = 60.0f;
    RenderSettings::fogEndDistance = 240.0f;
    // The scene starts under the very material held by the normal zone's record, not a copy, so
    // changes to that record's sky are seen at once.
    RenderSettings::skybox = zc->zones[0].sky;

    // The haze lies in the valley below the road and takes the zone's colour.
    GameObject* haze = GameObject::Create("VerticalFog");
    // With a centre at -4.5 and a height of 8, the box reaches from -8.5 to -0.5 and so ends half
    // a unit below road level. Along z it covers 250 plus or minus 600, from -350 to 850.
    haze->transform()->SetPosition({0, -4.5f, 250});
    haze->transform()->SetLocalScale({600, 8, 1200});
    auto* mr = haze->AddComponent<MeshRenderer>();
    mr->mesh = TrackLook::Cube();
    // The same shared material that the zone records carry in matVertFog, which is how a zone's
    // haze colour reaches this box.
    mr->SetSharedMaterial(TrackLook::VerticalFog());
    mr->castShadows = false;
    mr->receiveShadows = false;
}

namespace {
// Makes a fixed pool of eight text slots, all switched off, and hands them to the MinusScript. The
// pool's root is off during the setup and goes on last, with the lists complete.
void BuildPopups(Transform* canvas) {
    RectTransform* pool = UI::CreateRect("HealthPopups", canvas);
    pool->Stretch();
    pool->gameObject()->SetActive(false);
    auto* popups = pool->gameObject()->AddComponent<MinusScript>();
    popups->colA = {1.0f, 0.30f, 0.25f, 1};
    popups->colAP = {0.35f, 1.0f, 0.40f, 1};
    popups->colB = {1.0f, 1.0f, 1.0f, 0.0f};
    for (int i = 0; i < 8; ++i) {
        RectTransform* slot = UI::CreateRect("Popup" + std::to_string(i), pool->transform());
        slot->SetSizeDelta({320, 110});
        auto* text = slot->gameObject()->AddComponent<Text>();
        text->font = TrackLook::LabelFont();
        text->fontSize = 72;
        text->fontStyle = FontStyle::Bold;
        text->alignment = TextAnchor::MiddleCenter;
        text->horizontalOverflow = Text::HorizontalWrap::Overflow;
        // The popups lie over the playing field, so they must not catch touches meant for what is
        // below them.
        text->raycastTarget = false;
        ui_kit::WidgetTemplate::Outlined(text);
        // The two lists run in parallel: entry i of txtTexts and entry i of trTexts belong to the
        // same slot. Add to both or to neither.
        popups->txtTexts.push_back(text);
        popups->trTexts.push_back(slot->transform());
        slot->gameObject()->SetActive(false);
    }
    pool->gameObject()->SetActive(true);
}

// The script sits on a full-size root and the bar is a child of it. Hiding the bar therefore
// leaves the script's own object active, so the script can still bring the bar back.
void BuildFeverBar(Transform* canvas) {
    RectTransform* root = UI::CreateRect("FeverScript", canvas);
    root->Stretch();
    root->gameObject()->SetActive(false);
    auto* fever = root->gameObject()->AddComponent<FeverScript>();

    // The kit's pill bar in the top band's bar row (the sprint bar takes the same place later).
    auto parts =
        ui_kit::WidgetTemplate::FillBar(root->transform(), "FeverBar", {0, 0}, {540, ui_kit::HudPiece::kBarHeight},
                                        StandardAssets::UIColors::orange, "FEVER!");
    RectTransform* bar = RectTransform::Require(parts.root);
    // Both anchors are at the top centre, so the bar keeps its size and its distance from the
    // upper edge on every canvas shape.
    bar->SetAnchors({0.5f, 1}, {0.5f, 1});
    bar->SetAnchoredPosition({0, -ui_kit::HudPiece::kBarRowFromTop});
    ui_kit::HudPiece::Tag(parts.root, ui_kit::HudPiece::Role::TopBand);
    RoundedImage* fill = parts.fill;
    fill->SetFillAmount(1.0f);

    fever->obj = bar->gameObject();
    fever->imgFill = fill;
    bar->gameObject()->SetActive(false);
    root->gameObject()->SetActive(true);
}

// The finger's gestures, in reference pixels around its resting point.
std::shared_ptr<AnimatorController> FingerController() {
    // One controller serves every prompt. The poses keep no state of their own; they work on the
    // transform passed in.
    static auto c = [] {
        auto ctl = std::make_shared<AnimatorController>("Finger");
        AnimatorLayer& base = ctl->AddLayer("Base");
        // Turns three curves over t into a pose function. The parameters are plain function
        // pointers, so the lambdas passed in must not capture anything. The pose moves the finger
        // from where it is towards the curve's point by the weight w, which lets two gestures
        // blend.
        auto gesture = [](float (*x)(float), float (*y)(float), float (*scale)(float)) {
            return [x, y, scale](Transform& root, float t, float w) {
                // Looked up by name below the animator's object, so it must match the "Finger"
                // child made in BuildPrompt; otherwise the pose does nothing.
                Transform* finger = root.Find("Finger");
                if (!finger) return;
                const Vec3 p{x(t), y(t), 0};
                finger->SetLocalPosition(Vec3::Lerp(finger->localPosition(), p, w));
                const float s = scale(t);
                finger->SetLocalScale(Vec3::Lerp(finger->localScale(), {s, s, 1}, w));
            };
        };
        constexpr float kTau = 6.2831853f;
        auto still = [](float) { return 0.0f; };
        auto one = [](float) { return 1.0f; };
        base.AddState("Idle", 1.0f, true, gesture(still, still, one));
        // The scale dips from 1 to 0.75 at t = 0.5 and is back at 1 when t reaches 1, so the loop
        // has no jump.
        base.AddState("Tap", 0.35f, true,
                      gesture(still, still, [](float t) { return 1.0f - 0.25f * Maths::Sin(t * 3.1415926f); }));
        // A full sine turn: 0 at the start, 120 at t = 0.25, -120 at t = 0.75 and 0 again at the
        // end, so the loop closes smoothly. The swipes below instead run one way, from -150 to 150
        // or back, and jump to their start on each repeat.
        base.AddState("Drag", 1.6f, true, gesture([](float t) { return 120.0f * Maths::Sin(t * kTau); }, still, one));
        base.AddState("DragLR", 1.6f, true, gesture([](float t) { return 180.0f * Maths::Sin(t * kTau); }, still, one));
        base.AddState("SwipeR", 0.8f, true, gesture([](float t) { return -150.0f + 300.0f * t; }, still, one));
        base.AddState("SwipeL", 0.8f, true, gesture([](float t) { return 150.0f - 300.0f * t; }, still, one));
        return ctl;
    }();
    return c;
}

void BuildPrompt(Transform* canvas) {
    RectTransform* root = UI::CreateRect("Tutorial", canvas);
    root->Stretch();
    root->gameObject()->SetActive(false);
    auto* group = root->gameObject()->AddComponent<CanvasGroup>();
    // The prompt starts fully transparent and lets touches through, so it never blocks the play it
    // explains.
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    group->interactable = false;

    RectTransform* textRect = UI::CreateRect("Text", root->transform(), {0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {680, 110});
    auto* text = textRect->gameObject()->AddComponent<Text>();
    text->font = TrackLook::LabelFont();
    text->fontSize = 58;
    text->fontStyle = FontStyle::Bold;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Rgba::white();
    text->raycastTarget = false;
    ui_kit::WidgetTemplate::Outlined(text);
    ui_kit::HudPiece::Tag(textRect->gameObject(), ui_kit::HudPiece::Role::Hint);

    RectTransform* pivot =
        UI::CreateRect("FingerPivot", root->transform(), {0.5f, 0.2f}, {0.5f, 0.2f}, {0, 0}, {10, 10});
    // The kit's pointing hand; its fingertip rests on the pivot, where the gesture touches.
    RectTransform* fingerRect =
        UI::CreateRect("Finger", pivot->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {130, 130});
    // The picture is shifted 8 right and 50 down inside "Finger". The gestures move and scale the
    // parent, so the offset survives them and a tap shrinks the hand around its fingertip.
    RectTransform* handRect =
        UI::CreateRect("Hand", fingerRect->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {8, -50}, {130, 130});
    auto* hand = handRect->gameObject()->AddComponent<Image>();
    hand->sprite = ui_kit::IconArt::Hand();
    hand->raycastTarget = false;
    ui_kit::HudPiece::Tag(fingerRect->gameObject(), ui_kit::HudPiece::Role::Hint);
    // The animator sits on the pivot, one level above the finger. The gestures set positions
    // relative to the pivot, so the prompt can be placed elsewhere by moving the pivot alone.
    auto* anim = pivot->gameObject()->AddComponent<Animator>();
    anim->controller = FingerController();

    // Added after the text, pivot and animator exist, because it is wired to all three.
    auto* prompt = root->gameObject()->AddComponent<TutorialScript>();
    prompt->txt = text;
    prompt->objFinger = pivot->gameObject();
    prompt->animFinger = anim;
    root->gameObject()->SetActive(true);
}
}  // namespace

void TrackScene::BuildCanvas() {
    Canvas* canvas = UI::CreateCanvas("TrackCanvas", 5);
    // Scaled as the screens are, so the fever bar and the prompts keep their places beside the
    // level pill and the panels on every screen shape.
    canvas->gameObject()->AddComponent<CanvasSetup>();
    BuildPopups(canvas->transform());
    BuildFeverBar(canvas->transform());
    BuildPrompt(canvas->transform());
}
