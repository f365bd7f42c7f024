/*
 * Builds an in-game panel of buttons that call DebugScript's operations, and finds the interface
 * elements that consist purely of drawing components. Build puts the DebugScript on the canvas
 * root, stores those elements in it, then lays out numbered rows whose texts and swatches go into
 * the script's fields. The script sits on the canvas rather than on the panel, so closing the
 * panel does not deactivate it. The elements are collected before the panel's own rows exist, and
 * the panel's canvas is left out of the search.
 */
#include "TuningPanel.h"

#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/gameplay/DebugScript.h"

using engine::Button;
using engine::Canvas;
using engine::CanvasGroup;
using engine::Component;
using engine::EventSystem;
using engine::Font;
using engine::FontStyle;
using engine::GameObject;
using engine::Graphic;
using engine::Image;
using engine::RectTransform;
using engine::Ref;
using engine::Rgba;
using engine::Scene;
using engine::Shadow;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::UI;
using engine::Vec2;

namespace {
const Rgba kPanelColor{0.08f, 0.09f, 0.12f, 0.88f}, kButtonColor{0.26f, 0.29f, 0.36f, 1},
    kDoneColor{0.18f, 0.55f, 0.30f, 1};
constexpr float kPanelWidth = 660, kRowHeight = 84, kButtonWidth = 84, kButtonGap = 8;

Text* Label(Transform* parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size, int fontSize,
            TextAnchor align) {
    RectTransform* r = UI::CreateRect(name, parent, {0.5f, 1}, {0.5f, 1}, at, size);
    auto* t = r->gameObject()->AddComponent<Text>();
    t->font = Font::Default();
    t->text = text;
    t->fontSize = fontSize;
    t->fontStyle = FontStyle::Bold;
    t->alignment = align;
    t->color = Rgba::white();
    // Labels take no clicks, so one that overlaps a button does not block it.
    t->raycastTarget = false;
    return t;
}

// A pressable rectangle with a caption; returns its image (the swatch rows colour it).
Image* MakeButton(Transform* parent, const std::string& name, const std::string& caption, Vec2 at, Vec2 size,
                  Rgba color, std::function<void()> onClick, Vec2 anchor = {0.5f, 1}, Vec2 pivot = {0.5f, 0.5f}) {
    RectTransform* r = UI::CreateRect(name, parent, anchor, anchor, at, size, pivot);
    auto* image = r->gameObject()->AddComponent<Image>();
    image->color = color;
    auto* button = r->gameObject()->AddComponent<Button>();
    button->onClick.AddListener(std::move(onClick));
    if (!caption.empty()) {
        RectTransform* c = UI::CreateRect("Caption", r->transform());
        c->Stretch();
        auto* t = c->gameObject()->AddComponent<Text>();
        t->font = Font::Default();
        t->text = caption;
        t->fontSize = 30;
        t->fontStyle = FontStyle::Bold;
        t->alignment = TextAnchor::MiddleCenter;
        t->color = Rgba::white();
        t->raycastTarget = false;
        c->gameObject()->AddComponent<Shadow>();
    }
    return image;
}

// to_string writes the minus itself, so only positive steps need a sign added: 5 gives "+5", -5
// gives "-5" and 0 gives "0".
std::string StepCaption(int step) {
    std::string caption = step > 0 ? "+" : "";
    caption += std::to_string(step);
    return caption;
}
// One decimal with a forced sign: 0.5 gives "+0.5". The caption is also part of the button's
// object name, so steps that round to the same tenth share a name.
std::string StepCaption(float step) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%+.1f", static_cast<double>(step));
    return buf;
}

// Calls an operation of the live panel; the buttons outlive nothing, but a Ref keeps them safe.
template <class F>
std::function<void()> On(DebugScript* panel, F f) {
    // f is captured by value because the click comes after Build has returned; once the Ref is
    // null the click does nothing.
    return [ref = Ref<DebugScript>(panel), f] {
        if (DebugScript* d = ref.get()) f(*d);
    };
}

// Centre of a row, measured down from the panel's top edge: row 0 is at -60, row 10 at -(60 + 840)
// = -900.
float RowY(int row) { return -(60.0f + row * kRowHeight); }
// Centre of button slot k, measured from the panel's middle: -44 + 42 = -2 for slot 0, then 92
// more per slot. Slot 3 is centred on 274 and ends at 316, inside the half width of 330; a fifth
// button would stick out.
float ButtonX(int k) { return -44.0f + k * (kButtonWidth + kButtonGap) + kButtonWidth / 2; }

Text* ValueRow(Transform* panel, int row, const std::string& name) {
    return Label(panel, name, "", {-kPanelWidth / 2 + 20 + 140, RowY(row)}, {280, kRowHeight - 10}, 34,
                 TextAnchor::MiddleLeft);
}

// N comes from the array, so a longer step list adds buttons by itself, as far as ButtonX has
// room. T has to be int or float to select a StepCaption.
template <class T, size_t N, class F>
void StepButtons(Transform* panel, DebugScript* d, int row, const std::string& name, const T (&steps)[N], F call) {
    for (size_t k = 0; k < N; ++k) {
        T step = steps[k];
        MakeButton(panel, name + StepCaption(step), StepCaption(step), {ButtonX(static_cast<int>(k)), RowY(row)},
                   {kButtonWidth, kRowHeight - 14}, kButtonColor,
                   On(d, [call, step](DebugScript& p) { call(p, step); }));
    }
}

Image* SwitchRow(Transform* panel, DebugScript* d, int row, const std::string& name, const std::string& caption,
                 void (DebugScript::*op)()) {
    Label(panel, name + "Label", caption, {-kPanelWidth / 2 + 20 + 140, RowY(row)}, {280, kRowHeight - 10}, 34,
          TextAnchor::MiddleLeft);
    // As wide as three step buttons with their gaps: 3 * 84 + 2 * 8 = 268. The centre is then -2 -
    // 42 + 134 = 90, which puts the left edge at -44, in line with the step buttons.
    float width = 3 * kButtonWidth + 2 * kButtonGap;
    return MakeButton(panel, name, "", {ButtonX(0) - kButtonWidth / 2 + width / 2, RowY(row)}, {width, kRowHeight - 14},
                      Rgba::white(), On(d, [op](DebugScript& p) { (p.*op)(); }));
}

// True when the object and all its descendants carry nothing but transforms, graphics, shadows and
// canvas groups. One other component, such as a Button, makes the answer false for every ancestor
// too. Inactive children are checked as well.
bool DrawsOnly(const GameObject& go) {
    for (auto& c : go.components()) {
        Component* comp = c.get();
        if (comp == go.transform() || dynamic_cast<RectTransform*>(comp) || dynamic_cast<Graphic*>(comp) ||
            dynamic_cast<Shadow*>(comp) || dynamic_cast<CanvasGroup*>(comp))
            continue;
        return false;
    }
    for (Transform* child : go.transform()->children())
        if (!DrawsOnly(*child->gameObject())) return false;
    return true;
}

// Takes the topmost draw-only object of each branch and stops there, since hiding it hides what
// lies below. A mixed object is left out but its children are searched: a Button is not listed,
// while its plain caption is. Inactive objects are passed over with their whole subtree.
void CollectDrawOnly(GameObject& go, std::vector<GameObject*>& out) {
    for (Transform* child : go.transform()->children()) {
        GameObject* c = child->gameObject();
        if (!c->activeSelf()) continue;
        if (DrawsOnly(*c))
            out.push_back(c);
        else
            CollectDrawOnly(*c, out);
    }
}
}  // namespace

std::vector<GameObject*> TuningPanel::DrawOnlyElements(Scene& scene, const GameObject* except) {
    std::vector<GameObject*> out;
    // The canvas root itself is not listed, only what lies beneath it.
    for (GameObject* root : scene.GetRootGameObjects())
        if (root != except && root->activeSelf() && root->GetComponent<Canvas>()) CollectDrawOnly(*root, out);
    return out;
}

DebugScript* TuningPanel::Build(Scene& scene) {
    // Clicks need an event system; the shell normally brings one.
    bool haveEvents = false;
    for (auto& o : scene.objects()) haveEvents = haveEvents || o->GetComponent<EventSystem>() != nullptr;
    if (!haveEvents) GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    Canvas* canvas = UI::CreateCanvas(kCanvasName, 90, 0.5f);
    GameObject* root = canvas->gameObject();
    auto* d = root->AddComponent<DebugScript>();
    // Collected once, so elements created after this call are not in uiOff.
    for (GameObject* go : DrawOnlyElements(scene, root)) d->uiOff.push_back(go);

    // Height for rows 0 to 10: 60 + 11 * 84 + 40 = 1024. A further row needs the 11 raised and
    // Done and Close moved down.
    RectTransform* panel = UI::CreateRect(kPanelName, canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                          {kPanelWidth, 60 + 11 * kRowHeight + 40});
    panel->gameObject()->AddComponent<Image>()->color = kPanelColor;
    Transform* p = panel->transform();
    GameObject* panelObject = panel->gameObject();

    // The corner button that opens and closes the panel; small, so it hides little of the game.
    MakeButton(canvas->transform(), kButtonName, "DEV", {16, -16}, {96, 56}, {0.85f, 0.25f, 0.55f, 0.85f},
               [ref = Ref<GameObject>(panelObject)] {
                   if (GameObject* g = ref.get()) g->SetActive(!g->activeSelf());
               },
               {0, 1}, {0, 1});

    // The row number is given to the value and again to its buttons; the two must agree or they
    // drift apart.
    d->txtLevel = ValueRow(p, 0, "Level");
    StepButtons(p, d, 0, "Level", kLevelSteps, [](DebugScript& x, int s) { x.SetLevel(s); });
    d->txtFOV = ValueRow(p, 1, "FOV");
    StepButtons(p, d, 1, "FOV", kFovSteps, [](DebugScript& x, int s) { x.SetFOV(s); });
    d->imgBG = SwitchRow(p, d, 2, "BG", "Background", &DebugScript::SetBG);
    d->txtStart = ValueRow(p, 3, "Start");
    StepButtons(p, d, 3, "Start", kHealthSteps, [](DebugScript& x, int s) { x.SetStart(s); });
    d->txtMid = ValueRow(p, 4, "Mid");
    StepButtons(p, d, 4, "Mid", kHealthSteps, [](DebugScript& x, int s) { x.SetMid(s); });
    d->txtFinal = ValueRow(p, 5, "Final");
    StepButtons(p, d, 5, "Final", kHealthSteps, [](DebugScript& x, int s) { x.SetFinal(s); });
    // The form row shows the kind's bare name, so it gets a caption of its own.
    Label(p, "StartMonsterLabel", "Form:", {-kPanelWidth / 2 + 20 + 55, RowY(6)}, {110, kRowHeight - 10}, 34,
          TextAnchor::MiddleLeft);
    d->txtStartMonster = Label(p, "StartMonster", "", {-kPanelWidth / 2 + 130 + 85, RowY(6)}, {170, kRowHeight - 10},
                               34, TextAnchor::MiddleLeft);
    StepButtons(p, d, 6, "StartMonster", kMonsterSteps, [](DebugScript& x, int s) { x.SetStartMonster(s); });
    d->imgEnv = SwitchRow(p, d, 7, "Env", "Environment", &DebugScript::SetEnv);
    d->imgUI = SwitchRow(p, d, 8, "UI", "Panels", &DebugScript::SetUI);
    d->txtSpeed = ValueRow(p, 9, "Speed");
    StepButtons(p, d, 9, "Speed", kSpeedSteps, [](DebugScript& x, float s) { x.SetSpeed(s); });

    // Half a button's width: (660 - 60) / 4 = 150. Done spans -310 to -10 and Close 10 to 310,
    // leaving 20 between them and 20 at either side.
    float half = (kPanelWidth - 60) / 4;
    MakeButton(p, "Done", "Done", {-half - 10, RowY(10) - 10}, {2 * half, kRowHeight - 8}, kDoneColor,
               On(d, [](DebugScript& x) { x.Done(); }));
    MakeButton(p, "Close", "Close", {half + 10, RowY(10) - 10}, {2 * half, kRowHeight - 8}, kButtonColor,
               [ref = Ref<GameObject>(panelObject)] {
                   if (GameObject* g = ref.get()) g->SetActive(false);
               });

    // The panel starts closed. The corner button is a child of the canvas, not of the panel, so it
    // remains to open it.
    panelObject->SetActive(false);
    return d;
}
