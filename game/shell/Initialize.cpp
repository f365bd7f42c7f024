/*
 * Runs the process's start-up work once and applies light, quality and timing settings from each
 * copy that gets past the scene check. The shared scriptExists flag decides which copy is first,
 * and that copy alone marks itself persistent_. Its work runs in a fixed order: save data, outside
 * services, haptics, the privacy dialog, then a save. While it runs it holds one pending operation
 * in LoadScript::maxOperation, the count the loading scene waits on.
 */
#include "Initialize.h"

#include "Config.h"
#include "HapticCooldown.h"
#include "LoadScript.h"
#include "PrivacyDialog.h"
#include "SA.h"
#include "Values.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "services/Services.h"

using engine::Application;
using engine::DontDestroyOnLoad;
using engine::Handheld;
using engine::Light;
using engine::Log;
using engine::QualitySettings;
using engine::RenderSettings;
using engine::RuntimePlatform;
using engine::SceneManager;
using engine::SystemInfo;
using engine::Time;

void Initialize::Awake() {
    // A process that starts in another scene still has to begin with the start-up of scene 0.
    if (!scriptExists && SceneManager::GetActiveScene().buildIndex() != 0) {
        // scriptExists stays false and no settings are applied here, so the copy in scene 0 still
        // finds itself the first one.
        SceneManager::LoadScene(0);
        return;
    }
    if (scriptExists) {
        // There is no return after this: a later copy still goes on to apply the settings below,
        // which a newly loaded scene's lights need.
        Destroy(this);
    } else {
        DontDestroyOnLoad(gameObject());
        scriptExists = true;
        persistent_ = true;
        OnceOnlyWork();
    }
    ApplyLightSettings();
    ApplyQualitySettings();
}

void Initialize::OnceOnlyWork() {
    // Paired with the decrement at the end. A privacy dialog opened in between adds an operation
    // of its own, so the count stays raised after this method returns until the player accepts.
    LoadScript::maxOperation += 1;
    SA::Hide::Load();
    LoadSocialSDK();
    Services::analytics().Initialize();
    LoadAttributionSDK();
    IsHapticAvailable();
    PrivacyDialog::ShowPrivacyPolicy();
    // On the first start this creates the save file.
    SA::Hide::Save();
    LoadScript::maxOperation -= 1;
}

void Initialize::LoadSocialSDK() {
    AppEventsService& social = Services::appEvents();
    // An already initialised service is activated at once. Otherwise activation waits for the
    // callback, which checks again because initialisation can end without success.
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    social.Init([] {
        AppEventsService& s = Services::appEvents();
        if (s.IsInitialized())
            s.ActivateApp();
        else
            Log::Warning("Social network service failed to initialise; app events go unreported");
    });
}

void Initialize::LoadAttributionSDK() {
    // The tree ships no key (none belongs in it); say once where one goes, never what it is.
    if (Config::Settings::AFKey.empty())
        Log::Warning(
            "The attribution key is empty: set VALTORIS_AF_KEY or AFKey in assets/settings.json; "
            "attribution starts without one");
    AttributionService& attribution = Services::attribution();
    // The key is handed over before the start. The warning above does not return, so both calls
    // run either way.
    attribution.InitSDK(Config::Settings::AFKey);
    attribution.StartSDK();
}

void Initialize::IsHapticAvailable() {
    switch (Application::platform) {
        // Leaves before Values::hapticAvailable is touched, so neither the vibration nor the pulse
        // below happens.
        case RuntimePlatform::IPhonePlayer:
            return;
        case RuntimePlatform::Android:
            break;
        default:
            // A desktop or headless machine has no vibrator, unless its backend says otherwise.
            if (!SystemInfo::supportsHaptics) return;
            break;
    }
    // Reached on Android without asking supportsHaptics, and on other platforms only when it is
    // true.
    Handheld::Vibrate();
    Values::hapticAvailable = true;
    SA::PlayHaptic(HapticKind::LightImpact);
}

Initialize::Quality Initialize::GetQuality() {
    // The comparison is strict: with a limit of 3000, a phone with 2999 is Low and one with 3000
    // is High. Platforms other than Android are High whatever their memory.
    if (Application::platform == RuntimePlatform::Android &&
        SystemInfo::systemMemorySize < Config::QualitySettings::systemMemorySize)
        return Quality::Low;
    return Quality::High;
}

void Initialize::ApplyLightSettings() {
    RenderSettings::ambientLight = Config::LightSettings::ambientLight;
    RenderSettings::ambientMode = Config::LightSettings::ambientMode;
    // The ambient values above apply regardless; this switch covers only the separate lights.
    if (!Config::LightSettings::searchAllLightsInScene) return;
    for (Light* light : Light::All()) {
        // Lights on their way out, such as those of a scene being replaced, are skipped.
        if (!light || light->destroyRequested()) continue;
        light->color = Config::LightSettings::lightColor;
        light->shadowStrength = Config::LightSettings::shadowStrength;
        light->shadowNormalBias = Config::LightSettings::shadowNormalBias;
        light->shadowBias = Config::LightSettings::shadowBias;
        light->shadowNearPlane = Config::LightSettings::shadowNearPlane;
    }
}

// Sync, frame rate and physics step come from Config, and the rest are constants set here. Only
// anti-aliasing and shadow resolution depend on GetQuality, so a change for weak devices belongs
// in the last lines.
void Initialize::ApplyQualitySettings() {
    using Q = ::QualitySettings;
    Q::vSyncCount = Config::QualitySettings::vSyncCount;
    Application::targetFrameRate = Config::QualitySettings::targetFrameRate;
    // Config::Settings::multiTouchEnabled (off): the game reads only the first finger as its
    // pointer, so further fingers never act; the input layer has no switch to flip for it.
    Time::fixedDeltaTime = Config::QualitySettings::fixedDeltaTime;
    Q::pixelLightCount = 4;
    Q::masterTextureLimit = 0;
    Q::anisotropicFiltering = Q::AnisotropicFiltering::ForceEnable;
    Q::softParticles = true;
    Q::realtimeReflectionProbes = true;
    Q::billboardsFaceCameraPosition = true;
    Q::resolutionScalingFixedDPIFactor = 1.0f;
    Q::streamingMipmapsActive = false;
    Q::shadows = Q::ShadowQuality::HardOnly;
    Q::shadowmaskMode = Q::ShadowmaskMode::DistanceShadowmask;
    Q::shadowProjection = Q::ShadowProjection::CloseFit;
    Q::shadowDistance = 30.0f;
    Q::shadowNearPlaneOffset = 3.0f;
    Q::shadowCascades = 0;
    Q::skinWeights = Q::SkinWeights::OneBone;
    Q::lodBias = 2.0f;
    Q::maximumLODLevel = 0;
    Q::particleRaycastBudget = 4096;
    Q::asyncUploadTimeSlice = 2;
    Q::asyncUploadBufferSize = 16;
    Q::asyncUploadPersistentBuffer = true;
    bool high = GetQuality() == Quality::High;
    // High gives 2 and high-resolution shadows; Low gives 0 and low-resolution ones.
    Q::antiAliasing = high ? 2 : 0;
    Q::shadowResolution = high ? Q::ShadowResolution::High : Q::ShadowResolution::Low;
}

void Initialize::LateUpdate() {
    // Only one copy has persistent_ set, so each frame's duration is passed on once even while a
    // second copy exists.
    if (persistent_) HapticCooldown::CheckHaptic(Time::unscaledDeltaTime);
}
