#pragma once
// The kit's single source of look: colour sets, the transparent colour, corner radii, icon
// sprites, the configured font and drop shadows, all following Config::DesignSettings.
//
// It is our own class, not the engine's template registry (engine/core/Resources.h); inside the
// kit and from outside it is always ui_kit::Resources.
//
// One instance per scene, created before the first themed widget (buttons build when they are
// created and ask it for radii and icons):
//
//     ui_kit::Resources::Create();          // shipped fonts and the three icon sets
//     auto& c = ui_kit::Resources::GetColors(StandardAssets::UIColors::gold);
//     image->color = c[2];                  // take what you need at once: the array is shared
#include <array>
#include <memory>
#include <string>

#include "DataBlock.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rgba.h"
#include "game/shell/StandardAssets.h"

namespace engine {
class Font;
class GameObject;
class Sprite;
class Transform;
}  // namespace engine

namespace ui_kit {
using engine::Component;
using engine::Font;
using engine::GameObject;
using engine::Ref;
using engine::Rgba;
using engine::Sprite;
using engine::Transform;
}  // namespace ui_kit

namespace ui_kit {

class Resources : public Component {
public:
    /// One icon set: ten sprites, shared with every image that shows them.
    struct Icons {
        std::shared_ptr<Sprite> ad, shop, lock, settings, haptic, sound, back, restart, alert, x;
    };
    /// The six entries of a colour set: 0 background (outline), 1 back, 2 front, 3 icon,
    /// 4 gloss, 5 glow end.
    using ColorSet = std::array<Rgba, 6>;

    /// The live instance, set at creation and by Init; null when the scene has none.
    static inline Ref<Resources> scr;

    /// Indexed by UIFont (Heavitas, Valken, Tommy, Titan, Sans). A null slot draws with the
    /// engine's default font.
    std::array<std::shared_ptr<Font>, 5> fonts;
    Icons drovik;
    Icons quinto;
    Icons selmar;

    void Awake() override { Init(); }
    /// Publishes this instance in scr.
    void Init();

    /// Refills the one shared six-colour array for the colour name under the configured
    /// variant and outline, and returns it. A later call by anyone overwrites what this one
    /// returned; nothing is allocated.
    static const ColorSet& GetColors(StandardAssets::UIColors color);
    /// The configured transparent colour with transparentAlpha as its alpha.
    static Rgba GetTransparentImageColor();
    /// Corner radii for a button (a background, b back, c front, d icon-back); zeros otherwise.
    DataBlock GetShape(StandardAssets::UIType uiType) const;
    /// The icon's sprite in the configured variant's icon set (ad for unknown values).
    std::shared_ptr<Sprite> GetIcon(StandardAssets::UIIcon uiIcon) const;
    /// The configured font; null when no Resources instance exists.
    static std::shared_ptr<Font> GetFont();
    /// Disables every drop shadow already on obj and adds a new one in the configured colour
    /// and offset, enabled only when text shadows are on and uiShadow asks for one.
    static void SetShadow(GameObject* obj, StandardAssets::UIShadow uiShadow);

    /// Fills the fonts from assets/fonts/fonts.list and the three icon sets from the kit's own
    /// drawings. Missing font files are logged and left null.
    void LoadShippedAssets();
    /// A new object "UI Resources" under parent (the active scene's root when null) with a
    /// Resources component holding the shipped assets; it becomes scr at once.
    static Resources* Create(Transform* parent = nullptr);
    /// What tests may point elsewhere; ResetState puts it back with `= {}`.
    struct State {
        std::string assetsFolder;
    };
    static State state;
    /// Where the fonts list is looked for; empty means the shell's assets folder.
    static constexpr std::string& assetsFolder = state.assetsFolder;
    static void ResetState() { state = {}; }

private:
    DataBlock GetShapeForButton() const;
    /// The one colour set every GetColors call refills whole; lives for the process.
    static inline ColorSet colors{};
};

inline Resources::State Resources::state;

}  // namespace ui_kit
