#include "Gallery.h"

#include <cctype>
#include <cmath>

#include "GalleryPieces.h"
#include "GalleryScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/environment/StringReplace.h"
#include "game/shell/Config.h"
#include "game/shell/Variants.h"
#include "game/ui_kit/AnimationPopup.h"
#include "game/ui_kit/AnimationPopupList.h"
#include "game/ui_kit/ButtonTemplate.h"
#include "game/ui_kit/ImageFadeIn.h"
#include "game/ui_kit/Resources.h"
#include "game/ui_kit/WidgetTemplate.h"

using engine::Canvas;
using engine::EventSystem;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::RoundedImage;
using engine::Scene;
using engine::SceneManager;
using engine::Screen;
using engine::Text;
using engine::Transform;
using engine::UI;
using engine::Vec2;

using namespace StandardAssets;
using ui_kit::ButtonTemplate;
using ui_kit::WidgetTemplate;

namespace {
// Indexed by the same number that Build casts to UIColors, so the order must follow that enum or
// the buttons are labelled with the wrong colour.
const char* kColorNames[9] = {"blue", "gold", "green", "red", "purple", "orange", "pink", "grey", "dark"};

GameObject* AddButton(Transform* parent, Vec2 pos, UIButtonSize size, UIColors color, const std::string& text,
                      UIVFX vfx = UIVFX::none, bool iconOn = false, UIIcon icon = UIIcon::Ad,
                      bool transparent = false) {
    ButtonTemplate::Settings s;
    // A button without text still needs an object name, so all the icon-only buttons are called
    // "Button" and cannot be told apart by name.
    s.name = text.empty() ? "Button" : text;
    s.position = pos;
    s.size = size;
    s.color = color;
    s.text = text;
    s.vfx = vfx;
    s.iconOn = iconOn;
    s.icon = icon;
    s.transparent = transparent;
    return ButtonTemplate::Create(parent, s);
}
}  // namespace

const char* Gallery::VariantName(Version v) { return Variant::For(v).name; }

bool Gallery::ParseVariant(const std::string& name, Version& out) {
    for (const Variant& v : Variant::All())
        if (name == v.name) {
            out = v.version;
            return true;
        }
    return false;
}

bool Gallery::Register(const std::string& variant, std::string& error) {
    GalleryScript::cycle = variant.empty();
    if (!variant.empty()) {
        Version v;
        if (!ParseVariant(variant, v)) {
            // The choices as a sentence: "drovik, selmar, quinto or pavrel".
            std::string choices;
            const auto all = Variant::All();
            for (std::size_t i = 0; i < all.size(); ++i)
                choices += (i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + std::string(all[i].name);
            error = "--variant: unknown variant '" + variant + "' (" + choices + ")";
            return false;
        }
        Config::design.version = v;
    }
    // The gallery shows the reveal of element groups one by one, whatever the preset says.
    Config::design.animationPopupListActive = true;
    SceneManager::RegisterScene(0, "Gallery", [](Scene& s) { Build(s); });
    SceneManager::RegisterScene(GalleryPieces::kScene, "Gallery pieces", [](Scene& s) { GalleryPieces::Build(s); });
    return true;
}

void Gallery::Build(Scene&) {
    ui_kit::Resources::Create();
    // Scaled by the game's own rule, so the page fits every phone and tablet the game does:
    // matched to the width up to 9:16, to the height on anything wider.
    const float aspect =
        Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 0.5625f;
    const float match = std::floor(aspect * 10.0f) / 10.0f <= 0.5f ? 0.0f : 1.0f;
    Canvas* canvas = UI::CreateCanvas("Gallery Canvas", 0, match);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Transform* root = canvas->transform();
    const Version version = Config::DesignSettings::version;

    // The page's sky fades in as it opens.
    WidgetTemplate::Gradient(root, Variant::For(version).gallerySky)->gameObject()->AddComponent<ui_kit::ImageFadeIn>();

    // Title on a transparent plate, popping in.
    Image* plate = WidgetTemplate::TransparentPlate(root, "TitlePlate", {0, 585}, {660, 90});
    // The kit's renamer at work: the plate is made as "TitlePlate" and reads as "TitleBacking".
    auto* rename = plate->gameObject()->AddComponent<StringReplace>();
    rename->from = "Plate";
    rename->to = "Backing";
    std::string title = std::string("KIT - ") + VariantName(version);
    Text* titleText = WidgetTemplate::Label(root, "Title", title, {0, 585}, {620, 80}, 52);
    titleText->gameObject()->AddComponent<ui_kit::AnimationPopup>();

    // The four caption sizes.
    AddButton(root, {-200, 480}, UIButtonSize::XSmall, UIColors::blue, "xsmall");
    AddButton(root, {150, 480}, UIButtonSize::Medium, UIColors::green, "medium", UIVFX::none, true, UIIcon::Restart);
    AddButton(root, {-190, 375}, UIButtonSize::Small, UIColors::gold, "small");
    AddButton(root, {160, 375}, UIButtonSize::Large, UIColors::red, "large", UIVFX::none, true, UIIcon::Shop);

    // Every colour name.
    for (int i = 0; i < 9; ++i) {
        float x = -235.0f + 235.0f * static_cast<float>(i % 3);
        float y = 270.0f - 95.0f * static_cast<float>(i / 3);
        AddButton(root, {x, y}, UIButtonSize::XSmall, static_cast<UIColors>(i), kColorNames[i]);
    }

    // The effects, and a transparent button that carries none.
    AddButton(root, {-235, -25}, UIButtonSize::XSmall, UIColors::purple, "gloss", UIVFX::gloss);
    AddButton(root, {0, -25}, UIButtonSize::XSmall, UIColors::blue, "glow", UIVFX::glow);
    AddButton(root, {235, -25}, UIButtonSize::XSmall, UIColors::gold, "clear", UIVFX::gloss, false, UIIcon::Ad, true);

    // The ten icons on round buttons.
    for (int i = 0; i < 10; ++i) {
        float x = -240.0f + 120.0f * static_cast<float>(i % 5);
        float y = -125.0f - 95.0f * static_cast<float>(i / 5);
        AddButton(root, {x, y}, UIButtonSize::Round, static_cast<UIColors>(i % 5), "", UIVFX::none, true,
                  static_cast<UIIcon>(i));
    }
    AddButton(root, {-235, -320}, UIButtonSize::SmallIcon, UIColors::grey, "", UIVFX::glow, true, UIIcon::Settings);
    AddButton(root, {120, -320}, UIButtonSize::Medium, UIColors::orange, "shop", UIVFX::gloss, true, UIIcon::Shop);

    // Widgets: the level-end bar, a reveal of stage points, the loading bar, the version.
    // Outlined like every word over a picture: white alone fades into the paler skies.
    if (GameObject* bar = WidgetTemplate::LevelBar(root, EndOutcome::Win, {0, -420}, 620))
        for (Text* t : bar->GetComponentsInChildren<Text>(true)) WidgetTemplate::Outlined(t);
    GameObject* points = GameObject::Create("Stage points", root);
    RectTransform::Require(points);
    auto* reveal = points->AddComponent<ui_kit::AnimationPopupList>();
    for (int i = 0; i < 7; ++i) {
        RoundedImage* dot = WidgetTemplate::Bar(points->transform(), "Point", {-210.0f + 70.0f * i, -505}, {46, 46},
                                                static_cast<UIColors>(i % 5));
        reveal->parentList.childList.push_back({{dot->gameObject()}});
    }
    reveal->Init();
    WidgetTemplate::LoadingBar(root, {0, -565}, {560, 34}, UIColors::green);
    WidgetTemplate::Outlined(WidgetTemplate::VersionLabel(root, {0, -615}));

    auto* script = GameObject::Create("Gallery")->AddComponent<GalleryScript>();
    script->reveal = reveal;
    script->popup = titleText->gameObject();
}
