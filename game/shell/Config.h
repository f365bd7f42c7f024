#pragma once
// The shell's configuration: named groups of process-wide values with fixed defaults. Nothing
// in the game writes them while it runs; every other part reads Config::<Group>::<key>.
//
// Two keys are not literals here: Settings::AFKey (the attribution key) and
// MarketingSettings::privacyPolicyURL come from assets/settings.json, or from the environment,
// through SettingsFile::Load at start-up. A key is not something to compile into a binary or to
// keep in the source tree, and the privacy page address differs per build.
//
// DesignVersion is the preset of the configured publisher variant. DesignSettings and
// AnimationSettings copy its values once, when they are initialised; inline statics of one header
// are initialised in the order they are defined, so DesignVersion always comes first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SA.h"
#include "StandardAssets.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/render/RenderSettings.h"

struct Config {
    Config() = delete;

    struct Developer {
        static inline bool uiActive = true;
    };

    /// Applied by the start-up sequence to the renderer's light settings.
    struct LightSettings {
        static inline Rgba ambientLight{0.5f, 0.5f, 0.5f, 1.0f};
        /// One uniform ambient colour.
        static inline RenderSettings::AmbientMode ambientMode = RenderSettings::AmbientMode::Flat;
        static inline bool searchAllLightsInScene = false;
        static inline Rgba lightColor{1.0f, 1.0f, 1.0f, 1.0f};
        static inline float shadowStrength = 0.5f;
        static inline float shadowNormalBias = 0.0f;
        static inline float shadowBias = 0.0f;
        static inline float shadowNearPlane = 0.1f;
    };

    struct QualitySettings {
        static inline int32_t vSyncCount = 0;
        static inline int32_t targetFrameRate = 60;
        /// 1/60 s in single precision: 0.016666668.
        static inline float fixedDeltaTime = 0.016666668f;
        /// Megabytes; an Android device with less gets the low quality class.
        static inline int32_t systemMemorySize = 4500;
    };

    struct Settings {
        static inline std::string gameTitle = "Valtoris";
        static inline bool multiTouchEnabled = false;
        /// Appended to the persistent-data folder; carries its own leading separator.
        static inline std::string saveDataFileName = "/data.dat";
        /// The attribution service's developer key (22 letters and digits). Filled from the
        /// settings file or VALTORIS_AF_KEY; never logged.
        static inline std::string AFKey;
        static inline std::optional<std::string> AFAppID;
        static inline bool logEvents = true;
        static inline std::string AMKey = "";
        static inline uint32_t AMSessionTime = 300;
    };

    struct GameSettings {
        static inline std::string startCondition = "TAP TO START";
        static inline bool startConditionActive = true;
        static inline bool coinOn = false;
        /// Seconds of real time between two haptic pulses.
        static inline float hapticTime = 0.1f;

        /// Texts and colours of the level-end bar.
        struct EndPanel {
            static inline std::string levelName = "LEVEL";
            static inline std::string levelNameBonus = "BONUS";
            static inline std::string endBarTextWin = "COMPLETED";
            static inline std::string endBarTextLose = "FAILED";
            static inline std::string endBarTextBonus = "BONUS";
            static inline StandardAssets::UIColors levelEndBarColorWin = StandardAssets::UIColors::blue;
            static inline StandardAssets::UIColors levelEndBarColorLose = StandardAssets::UIColors::grey;
            static inline StandardAssets::UIColors levelEndBarColorBonus = StandardAssets::UIColors::gold;
        };
    };

    /// The design preset of the configured publisher variant. Read only by the two groups that
    /// copy it; everything else reads DesignSettings or AnimationSettings.
    struct DesignVersion {
        static inline StandardAssets::Version version = StandardAssets::Version::selmar;
        static inline StandardAssets::UIShapeDesign uiShapeDesign = StandardAssets::UIShapeDesign::round;
        static inline StandardAssets::UIColorDesign uiColorDesign = StandardAssets::UIColorDesign::inner;
        static inline StandardAssets::UIDesignOutline uiOutline = StandardAssets::UIDesignOutline::white;
        static inline StandardAssets::UIFont uiFont = StandardAssets::UIFont::Tommy;
        static inline StandardAssets::UIEndPanelDesign uiEndPanelDesign = StandardAssets::UIEndPanelDesign::without;
        static inline StandardAssets::StagePointDesign stagePointDesign = StandardAssets::StagePointDesign::round;
        static inline Rgba transparentColor{0.0f, 0.0f, 0.0f, 1.0f};
        static inline bool animationPopupListActive = false;
        static inline StandardAssets::AnimationStyle animationStyle = StandardAssets::AnimationStyle::PopupUpOnly;
        static inline StandardAssets::BackgroundColor backgroundColor = StandardAssets::BackgroundColor::linear;
        static inline bool textShadow = false;
        static inline float buttonScaling = 0.875f;
        static inline float sideScaling = 0.0f;
        static inline bool buttonBackground = true;
    };

    /// The design in force.
    struct DesignSettings {
        static inline StandardAssets::UIShapeDesign uiShapeDesign = DesignVersion::uiShapeDesign;
        static inline StandardAssets::UIColorDesign uiColorDesign = DesignVersion::uiColorDesign;
        static inline StandardAssets::UIDesignOutline uiOutline = DesignVersion::uiOutline;
        /// Pure red: hue 1, saturation 1, value 1.
        static inline Rgba customUIOutlineColor{1.0f, 0.0f, 0.0f, 1.0f};
        static inline StandardAssets::UIFont uiFont = DesignVersion::uiFont;
        static inline Rgba transparentColor = DesignVersion::transparentColor;
        static inline float transparentAlpha = 0.5f;
        static inline StandardAssets::UIEndPanelDesign uiEndPanelDesign = DesignVersion::uiEndPanelDesign;
        static inline StandardAssets::StagePointDesign stagePointDesign = DesignVersion::stagePointDesign;
        static inline bool ui3DDesign = false;
        static inline StandardAssets::Version version = DesignVersion::version;
        static inline StandardAssets::BackgroundColor backgroundColor = DesignVersion::backgroundColor;
        static inline bool textShadow = DesignVersion::textShadow;
        static inline Vec2 shadowOffset{1.5f, -3.0f};
        static inline float buttonScaling = DesignVersion::buttonScaling;
        static inline float sideScaling = DesignVersion::sideScaling;
        static inline bool buttonBackground = DesignVersion::buttonBackground;

        struct Colors {
            /// Hue 220 degrees at half value, see-through: (0, 0.1666667, 0.5, 0.375).
            static inline Rgba shadowColor = SA::GetColor(Rgba::HSVToRGB(0.6111111f, 1.0f, 0.5f), 0.375f);
        };
    };

    struct MarketingSettings {
        static inline bool requestStoreReview = false;
        static inline int32_t requestStoreReviewAfterLevel = 5;
        static inline std::vector<std::string> localNotification{"17:35", "19:35"};
        /// The privacy-policy page. Filled from the settings file or VALTORIS_PRIVACY_POLICY_URL;
        /// the game ships its own page under assets/privacy/.
        static inline std::string privacyPolicyURL;
        static inline bool showPrivacyPolicy = true;
        static inline std::string privacyPolicyTitle = "Important";
        static inline std::string privacyPolicyContent = "By choosing OK, I agree with the Terms of Use.";
        static inline std::string privacyPolicyPositive = "OK";
        static inline std::string privacyPolicyNeutral = "Terms of Use";
    };

    struct AnimationSettings {
        static inline bool animationPopupListActive = DesignVersion::animationPopupListActive;
        static inline StandardAssets::AnimationStyle animationStyle = DesignVersion::animationStyle;
        static inline float popupListSpeed = 0.075f;
        static inline float popupSpeed = 7.5f;
        static inline float animationPopupScaleUp = 1.1f;
        static inline float animationPopupScaleDown = 0.875f;
        static inline bool animationFadeInOn = true;
        static inline float fadeInSpeed = 5.0f;
        /// Alpha units per second of real time for the scene fade.
        static inline float fadeSceneSpeed = 3.75f;
    };
};
