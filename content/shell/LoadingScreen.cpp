/*
 * Builds the loading scene from nothing: camera, start-up component and kit resources first, then
 * the canvas with a screen for each variant, and at the end the fade cover and the save notice.
 * Each variant's screen is a full-size holder, so LoadScript can deal with it as one object. The
 * variant supplies the sky, sizes, bar height and accent, while the title comes from Config.
 */
#include "LoadingScreen.h"

#include "ShellLook.h"
#include "content/shell/FadeCover.h"
#include "content/shell/SaveNoticeTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/shell/Config.h"
#include "game/shell/Initialize.h"
#include "game/shell/LoadScript.h"
#include "game/shell/Variants.h"
#include "game/ui_kit/GameTitleText.h"
#include "game/ui_kit/Resources.h"
#include "game/ui_kit/WidgetTemplate.h"

using engine::Camera;
using engine::Canvas;
using engine::GameObject;
using engine::RectTransform;
using engine::Rgba;
using engine::Text;
using engine::Transform;
using engine::UI;
using engine::Vec2;

using namespace StandardAssets;

namespace {
GameObject* VariantScreen(Transform* canvas, const Variant& look) {
    RectTransform* screen = ShellLook::FullScreen(std::string("Loading_") + look.name, canvas);
    Transform* t = screen->transform();
    ui_kit::WidgetTemplate::Gradient(t, look.sky);

    // The title sits opposite the bar: high when the bar is low, and the other way round.
    float titleAnchor = look.loadBarAnchor < 0.5f ? 0.66f : 0.4f;
    // The choice turns at the middle of the screen: a bar anchored at 0.2 puts the title at 0.66,
    // and one at 0.5 or higher puts it at 0.4.
    RectTransform* titleHolder = ShellLook::Anchored("Title", t, {0.5f, titleAnchor}, {0, 0}, {640, 200});
    Text* title = ui_kit::WidgetTemplate::Label(titleHolder->transform(), "GameTitle", Config::Settings::gameTitle,
                                                {0, 0}, {640, 200}, look.loadingTitleSize);
    title->gameObject()->AddComponent<ui_kit::GameTitleText>();

    // The bar and its caption share one holder, so moving loadBarAnchor moves both and keeps the
    // word 54 units above the bar.
    RectTransform* barHolder = ShellLook::Anchored("Bar", t, {0.5f, look.loadBarAnchor}, {0, 0}, {520, 120});
    ui_kit::WidgetTemplate::LoadingBar(barHolder->transform(), {0, -20}, look.loadingBarSize, look.accent);
    ui_kit::WidgetTemplate::Label(barHolder->transform(), "LoadingText", "LOADING", {0, 34}, {400, 44}, 32);

    RectTransform* versionHolder = ShellLook::Anchored("VersionHolder", t, {0.5f, 0.0f}, {0, 40}, {300, 40});
    ui_kit::WidgetTemplate::VersionLabel(versionHolder->transform(), {0, 0});
    return screen->gameObject();
}
}  // namespace

void LoadingScreen::Build() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = Rgba(0.05f, 0.06f, 0.1f, 1.0f);

    GameObject::Create("Initialize")->AddComponent<Initialize>();
    ui_kit::Resources::Create();

    Canvas* canvas = UI::CreateCanvas("LoadingCanvas", 0);
    // The component is added before its screens are built, so its four slots are filled only by
    // the loop below. LoadScript must not count on them while it is being added.
    auto* load = canvas->gameObject()->AddComponent<LoadScript>();
    for (const Variant& look : Variant::All())
        *PickVariant(look.version, load->drovik, load->selmar, load->quinto, load->pavrel) =
            VariantScreen(canvas->transform(), look);
    // The cover has its own canvas with a higher sorting order than the 0 used here, so it draws
    // over the loading screens whatever the order of creation.
    FadeCover::Build();
    SaveNoticeTemplate::Build();
}
