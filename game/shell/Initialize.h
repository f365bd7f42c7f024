#pragma once
#include "engine/core/Component.h"

using engine::Component;

/// The start-up component of the loading scene. The first copy of the process loads the save,
/// starts the outside services, checks for haptics, asks for the privacy policy, saves, and then
/// survives every scene load to run the haptic cool-down after each frame. Every copy, first or
/// later, applies the light and quality settings when it is created; a later copy then removes
/// itself. Owned by its object (the first copy's object is kept across scene loads).
class Initialize : public Component {
public:
    enum class Quality { High = 0, Low = 1 };

    /// True once the first copy has done the once-only work; never cleared in a process.
    struct State {
        bool scriptExists = false;
    };
    static State state;
    static constexpr bool& scriptExists = state.scriptExists;

    /// At creation: the once-only work (first copy) or self-removal (later copies), then the
    /// light and quality settings.
    void Awake() override;
    /// After each frame's updates, in the surviving copy only: the haptic cool-down.
    void LateUpdate() override;

    /// Decides whether haptic pulses can play here: on Android (or on a machine whose backend
    /// reports a haptic device) the device vibrates once, haptics become available and a light
    /// pulse is requested; on an iPhone and everywhere else haptics stay off.
    static void IsHapticAvailable();
    /// Low on an Android phone below Config::QualitySettings::systemMemorySize megabytes.
    static Quality GetQuality();
    /// Ambient light and, when configured, every light's colour and shadow settings.
    static void ApplyLightSettings();
    /// The renderer's quality settings, the frame rate and the physics step.
    static void ApplyQualitySettings();
    /// Process state back to a fresh start (between tests).
    static void Reset() { state = {}; }

private:
    void OnceOnlyWork();
    static void LoadSocialSDK();
    static void LoadAttributionSDK();
    bool persistent_ = false;
};

inline Initialize::State Initialize::state;
