#pragma once
// The shell's configuration: named groups of process-wide values, read as
// Config::<Group>::<key>. What the design fixes is a constant. What something may change lives
// in one plain struct per owner, reset with `= {}` by ResetGameProcessState; the groups name its
// fields by reference, so every reader reads a value the same way whoever may change it:
// - SettingsFile::loaded: the attribution key and the privacy page from assets/settings.json or
//   the environment (SettingsFile::Load, at start-up). A key is not something to compile into a
//   binary or to keep in the source tree, and the privacy page address differs per build.
// - Config::design (ConfigDesign): the kit's design in force, the preset of the selmar variant;
//   the gallery picks the variant on show and the reveal of the element groups, and tests try
//   the kit in each design.
// - Config::switches (ConfigSwitches): shell switches the shipped game leaves as they are and
//   tests turn to show the other side of them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "SA.h"
#include "SettingsFile.h"
#include "StandardAssets.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/render/RenderSettings.h"

using engine::RenderSettings;
using engine::Rgba;
using engine::Vec2;

/// The design in force; its defaults are the preset of the selmar variant.
struct ConfigDesign {
    StandardAssets::UIShapeDesign uiShapeDesign = StandardAssets::UIShapeDesign::round;
    StandardAssets::UIColorDesign uiColorDesign = StandardAssets::UIColorDesign::inner;
    StandardAssets::UIDesignOutline uiOutline = StandardAssets::UIDesignOutline::white;
    /// Pure red: hue 1, saturation 1, value 1.
    Rgba customUIOutlineColor{1.0f, 0.0f, 0.0f, 1.0f};
    StandardAssets::UIFont uiFont = StandardAssets::UIFont::Tommy;
    Rgba transparentColor{0.0f, 0.0f, 0.0f, 1.0f};
    float transparentAlpha = 0.5f;
    StandardAssets::UIEndPanelDesign uiEndPanelDesign = StandardAssets::UIEndPanelDesign::without;
    StandardAssets::StagePointDesign stagePointDesign = StandardAssets::StagePointDesign::round;
    StandardAssets::Version version = StandardAssets::Version::selmar;
    StandardAssets::BackgroundColor backgroundColor = StandardAssets::BackgroundColor::linear;
    bool textShadow = false;
    Vec2 shadowOffset{1.5f, -3.0f};
    float buttonScaling = 0.875f;
    float sideScaling = 0.0f;
    bool buttonBackground = true;
    /// Hue 220 degrees at half value, see-through: (0, 0.1666667, 0.5, 0.375).
    Rgba shadowColor = SA::GetColor(Rgba::HSVToRGB(0.6111111f, 1.0f, 0.5f), 0.375f);

    bool animationPopupListActive = false;
    StandardAssets::AnimationStyle animationStyle = StandardAssets::AnimationStyle::PopupUpOnly;
    float popupListSpeed = 0.075f;
    float popupSpeed = 7.5f;
    float animationPopupScaleUp = 1.1f;
    float animationPopupScaleDown = 0.875f;
    bool animationFadeInOn = true;
    float fadeInSpeed = 5.0f;
    /// Alpha units per second of real time for the scene fade.
    float fadeSceneSpeed = 3.75f;
};

/// Fixed in the shipped game; tests turn them to show the other side.
struct ConfigSwitches {
    bool uiActive = true;
    bool logEvents = true;
    bool coinOn = false;
    bool showPrivacyPolicy = true;
};

struct Config {
    Config() = delete;

    static ConfigDesign design;
    static ConfigSwitches switches;

    struct Developer {
        static constexpr bool& uiActive = switches.uiActive;
    };

    /// Applied by the start-up sequence to the renderer's light settings.
    struct LightSettings {
        static constexpr Rgba ambientLight{0.5f, 0.5f, 0.5f, 1.0f};
        /// One uniform ambient colour.
        static constexpr RenderSettings::AmbientMode ambientMode = RenderSettings::AmbientMode::Flat;
        static constexpr bool searchAllLightsInScene = false;
        static constexpr Rgba lightColor{1.0f, 1.0f, 1.0f, 1.0f};
        static constexpr float shadowStrength = 0.5f;
        static constexpr float shadowNormalBias = 0.0f;
        static constexpr float shadowBias = 0.0f;
        static constexpr float shadowNearPlane = 0.1f;
    };

    struct QualitySettings {
        static constexpr int32_t vSyncCount = 0;
        static constexpr int32_t targetFrameRate = 60;
        /// 1/60 s in single precision: 0.016666668.
        static constexpr float fixedDeltaTime = 0.016666668f;
        /// Megabytes; an Android device with less gets the low quality class.
        static constexpr int32_t systemMemorySize = 4500;
    };

    struct Settings {
        static constexpr const char* gameTitle = "Valtoris";
        static constexpr bool multiTouchEnabled = false;
        /// Appended to the persistent-data folder; carries its own leading separator.
        static constexpr const char* saveDataFileName = "/data.dat";
        /// The attribution service's developer key (22 letters and digits). Filled from the
        /// settings file or VALTORIS_AF_KEY; never logged.
        static constexpr std::string& AFKey = SettingsFile::loaded.AFKey;
        static constexpr std::optional<std::string_view> AFAppID = std::nullopt;
        static constexpr bool& logEvents = switches.logEvents;
        static constexpr std::string_view AMKey = "";
        static constexpr uint32_t AMSessionTime = 300;
    };

    struct GameSettings {
        static constexpr const char* startCondition = "TAP TO START";
        static constexpr bool startConditionActive = true;
        static constexpr bool& coinOn = switches.coinOn;
        /// Seconds of real time between two haptic pulses.
        static constexpr float hapticTime = 0.1f;

        /// Texts and colours of the level-end bar.
        struct EndPanel {
            static constexpr const char* levelName = "LEVEL";
            static constexpr const char* levelNameBonus = "BONUS";
            static constexpr const char* endBarTextWin = "COMPLETED";
            static constexpr const char* endBarTextLose = "FAILED";
            static constexpr const char* endBarTextBonus = "BONUS";
            static constexpr StandardAssets::UIColors levelEndBarColorWin = StandardAssets::UIColors::blue;
            static constexpr StandardAssets::UIColors levelEndBarColorLose = StandardAssets::UIColors::grey;
            static constexpr StandardAssets::UIColors levelEndBarColorBonus = StandardAssets::UIColors::gold;
        };
    };

    /// The design in force.
    struct DesignSettings {
        static constexpr StandardAssets::UIShapeDesign& uiShapeDesign = design.uiShapeDesign;
        static constexpr StandardAssets::UIColorDesign& uiColorDesign = design.uiColorDesign;
        static constexpr StandardAssets::UIDesignOutline& uiOutline = design.uiOutline;
        static constexpr Rgba& customUIOutlineColor = design.customUIOutlineColor;
        static constexpr StandardAssets::UIFont& uiFont = design.uiFont;
        static constexpr Rgba& transparentColor = design.transparentColor;
        static constexpr float& transparentAlpha = design.transparentAlpha;
        static constexpr StandardAssets::UIEndPanelDesign& uiEndPanelDesign = design.uiEndPanelDesign;
        static constexpr bool ui3DDesign = false;
        static constexpr StandardAssets::StagePointDesign& stagePointDesign = design.stagePointDesign;
        static constexpr StandardAssets::Version& version = design.version;
        static constexpr StandardAssets::BackgroundColor& backgroundColor = design.backgroundColor;
        static constexpr bool& textShadow = design.textShadow;
        static constexpr Vec2& shadowOffset = design.shadowOffset;
        static constexpr float& buttonScaling = design.buttonScaling;
        static constexpr float& sideScaling = design.sideScaling;
        static constexpr bool& buttonBackground = design.buttonBackground;

        struct Colors {
            static constexpr Rgba& shadowColor = design.shadowColor;
        };
    };

    struct MarketingSettings {
        static constexpr bool requestStoreReview = false;
        static constexpr int32_t requestStoreReviewAfterLevel = 5;
        static constexpr std::array<std::string_view, 2> localNotification{"17:35", "19:35"};
        /// The privacy-policy page. Filled from the settings file or VALTORIS_PRIVACY_POLICY_URL;
        /// the game ships its own page under assets/privacy/.
        static constexpr std::string& privacyPolicyURL = SettingsFile::loaded.privacyPolicyURL;
        static constexpr bool& showPrivacyPolicy = switches.showPrivacyPolicy;
        static constexpr const char* privacyPolicyTitle = "Important";
        static constexpr const char* privacyPolicyContent = "By choosing OK, I agree with the Terms of Use.";
        static constexpr const char* privacyPolicyPositive = "OK";
        static constexpr const char* privacyPolicyNeutral = "Terms of Use";
    };

    struct AnimationSettings {
        static constexpr bool& animationPopupListActive = design.animationPopupListActive;
        static constexpr StandardAssets::AnimationStyle& animationStyle = design.animationStyle;
        static constexpr float& popupListSpeed = design.popupListSpeed;
        static constexpr float& popupSpeed = design.popupSpeed;
        static constexpr float& animationPopupScaleUp = design.animationPopupScaleUp;
        static constexpr float& animationPopupScaleDown = design.animationPopupScaleDown;
        static constexpr bool& animationFadeInOn = design.animationFadeInOn;
        static constexpr float& fadeInSpeed = design.fadeInSpeed;
        static constexpr float& fadeSceneSpeed = design.fadeSceneSpeed;
    };
};

inline ConfigDesign Config::design;
inline ConfigSwitches Config::switches;
