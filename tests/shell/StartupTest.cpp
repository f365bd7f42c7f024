/*
 * Runs the game's start-up in simulated time, from loading scene 0 to the switch to the game
 * scene, scene 1. Loading scene 0 already does the first work: the save is read or created, the
 * services start, the device's settings are applied and the agreement dialog may appear. Whatever
 * a test wants the start-up to see, such as the platform, the configuration or a saved acceptance,
 * must therefore be in place before the load. After that, time moves only through the step
 * helpers, and the tests read the results from the event log, the save file and the global
 * settings.
 */
#include "FlowFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Rgba.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/AlertDialog.h"
#include "game/shell/HapticCooldown.h"

using engine::AlertDialog;
using engine::Application;
using engine::Engine;
using engine::GameObject;
using engine::QualitySettings;
using engine::Ref;
using engine::RenderSettings;
using engine::Rgba;
using engine::RuntimePlatform;
using engine::SceneManager;
using engine::Time;

namespace {
class StartupTest : public FlowFixture {
protected:
    // An event without a kind reads as an empty text and is not counted for the kinds asked for
    // here.
    size_t Count(const std::string& service, const std::string& kind) {
        size_t n = 0;
        for (auto& e : EventLog::Find(service))
            if (e.value("kind", "") == kind) ++n;
        return n;
    }
    // A new process on the same data folder: the engine and every process-wide value fresh.
    void Restart() {
        // The globals are reset first and the data path and platform values are put back
        // afterwards, before the scene loads. The save file of the earlier run stays on disk,
        // which is what lets the new start find the accepted policy.
        Engine::ResetGlobals();
        EventLog::Clear();
        ResetShell();
        ResetFlow();
        Application::persistentDataPath = dataDir;
        platform().Publish();
        RegisterScenes();
        SceneManager::LoadSceneImmediate(0);
    }
};
}  // namespace

TEST_F(StartupTest, FirstStart_SavesDefaultsAndWaitsForOkBeforeTheGameScene) {
    RegisterScenes();
    SceneManager::LoadSceneImmediate(0);

    Data saved;
    // No frame has been stepped yet: the file, the dialog and the service events below all come
    // from the scene load itself.
    ASSERT_TRUE(ReadSave(saved)) << "the first start creates the save file";
    EXPECT_FALSE(saved.privacyPolicyAccepted);
    EXPECT_EQ(saved.currentLevel, 0);
    ASSERT_TRUE(AlertDialog::IsShowing());
    AlertDialog* dialog = AlertDialog::Current();
    EXPECT_EQ(dialog->title(), "Important");
    EXPECT_EQ(dialog->message(), "By choosing OK, I agree with the Terms of Use.");
    EXPECT_EQ(dialog->positiveText(), "OK");
    EXPECT_EQ(dialog->neutralText(), "Terms of Use");
    // The services start while the question is still open; only the scene switch waits for the
    // answer.
    EXPECT_EQ(Count("app_events", "init"), 1u);
    EXPECT_EQ(Count("app_events", "activate"), 1u);
    EXPECT_EQ(Count("analytics", "init"), 1u);
    EXPECT_EQ(Count("attribution", "init"), 1u);
    EXPECT_EQ(Count("attribution", "start"), 1u);

    // The bar fills and holds, but the switch waits on the answer.
    StepSeconds(3.0);
    EXPECT_EQ(ActiveIndex(), 0);
    EXPECT_FLOAT_EQ(LoadScript::loadProgress, 1.0f);

    AlertDialog::Current()->PressPositive();
    EXPECT_TRUE(Values::privacyPolicyAccepted);
    ASSERT_TRUE(ReadSave(saved));
    EXPECT_TRUE(saved.privacyPolicyAccepted) << "saved at once, not at the next save";
    EXPECT_FALSE(AlertDialog::IsShowing());
    // The clock is read after the press, so the three seconds spent waiting on the dialog do not
    // count towards the fade.
    double start = Time::unscaledTimeAsDouble;
    // The helper returns the clock time of the switch, and a positive result means the scene was
    // reached within the limit. The check below accepts a fade of 0.217 to 0.317 s.
    double switched = StepUntilScene(1, 2.0);
    ASSERT_GT(switched, 0.0);
    EXPECT_NEAR(switched - start, 0.267, 0.05) << "one fade out after OK";

    // The next start asks nothing and holds nothing for the dialog.
    Restart();
    EXPECT_FALSE(AlertDialog::IsShowing());
    EXPECT_EQ(LoadScript::maxOperation, 1) << "only the fade-in is pending";
    EXPECT_GT(StepUntilScene(1, 2.0), 0.0);
}

// Neither the neutral button nor a dismissal counts as an answer: the dialog returns and the game
// scene stays out of reach until OK is pressed.
TEST_F(StartupTest, DialogWithoutOk_ShowsAgainAtOnceAndTheNeutralButtonOpensThePage) {
    RegisterScenes();
    SceneManager::LoadSceneImmediate(0);
    Step();
    struct Case {
        const char* name;
        bool neutral;
    } cases[] = {{"Terms of Use", true}, {"dismissed", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of opened pages keeps growing across the cases, so each compares with its own
        // starting count: 0 to 1 for the neutral button, then 1 to 1 for the dismissal.
        size_t opened = platform().openedURLs.size();
        // Fetched again in each case, since the previous answer closed one dialog and brought up
        // the next.
        AlertDialog* dialog = AlertDialog::Current();
        ASSERT_NE(dialog, nullptr);
        if (c.neutral)
            dialog->PressNeutral();
        else
            dialog->Dismiss();
        EXPECT_TRUE(AlertDialog::IsShowing()) << "asked again at once";
        EXPECT_EQ(platform().openedURLs.size(), opened + (c.neutral ? 1 : 0));
        EXPECT_FALSE(Values::privacyPolicyAccepted);
        StepSeconds(1.5);
        EXPECT_EQ(ActiveIndex(), 0);
    }
    // Calling back() on an empty list is undefined, so the test stops here if nothing was opened.
    ASSERT_FALSE(platform().openedURLs.empty());
    EXPECT_EQ(platform().openedURLs.back(), "https://valtoris.example/privacy");
    AlertDialog::Current()->PressPositive();
    EXPECT_GT(StepUntilScene(1, 2.0), 0.0);
}

TEST_F(StartupTest, DialogSwitchedOff_NeverShowsAndNeverHoldsTheSwitch) {
    Config::MarketingSettings::showPrivacyPolicy = false;
    RegisterScenes();
    SceneManager::LoadSceneImmediate(0);
    EXPECT_FALSE(AlertDialog::IsShowing());
    EXPECT_GT(StepUntilScene(1, 2.0), 0.0);
    // Going on without the dialog must not be recorded as an acceptance.
    EXPECT_FALSE(Values::privacyPolicyAccepted);
}

TEST_F(StartupTest, SecondInitialize_LoadsAndStartsNothingAgainButReappliesSettings) {
    // The acceptance is written to the save before the load, so the start-up reads it back and no
    // dialog holds the switch.
    Values::privacyPolicyAccepted = true;
    SA::Hide::Save();
    // The callback adds only an empty object to the game scene. The component is attached by hand
    // further down, after the state it must leave alone or repair has been prepared.
    RegisterScenes([] { GameObject::Create("LaterInitialize"); });
    SceneManager::LoadSceneImmediate(0);
    ASSERT_GT(StepUntilScene(1, 2.0), 0.0);
    size_t events = EventLog::Events().size();

    // Progress changed in memory but not saved: a second load would throw it away.
    Values::currentLevel = 7;
    // These four settings are spoiled on purpose; otherwise a copy that applied nothing would pass
    // as well.
    RenderSettings::ambientLight = Rgba(1, 0, 0, 1);
    QualitySettings::antiAliasing = 8;
    QualitySettings::lodBias = 1.0f;
    Time::fixedDeltaTime = 0.05f;
    GameObject* later = GameObject::Find("LaterInitialize");
    ASSERT_NE(later, nullptr);
    // Attaching the component runs its start-up code at once, so the checks below need no frame.
    // Only its removal takes one, and the Ref turns false when that has happened.
    Ref<Initialize> copy = later->AddComponent<Initialize>();

    EXPECT_EQ(Values::currentLevel, 7);
    EXPECT_EQ(EventLog::Events().size(), events) << "no service started twice";
    EXPECT_EQ(RenderSettings::ambientLight, Config::LightSettings::ambientLight);
    EXPECT_EQ(QualitySettings::antiAliasing, 2);
    EXPECT_FLOAT_EQ(QualitySettings::lodBias, 2.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, Config::QualitySettings::fixedDeltaTime);
    Step();
    EXPECT_FALSE(copy) << "the later copy removed itself";
    // The flag belongs to the first instance, and the copy's removal must not clear it.
    EXPECT_TRUE(Initialize::scriptExists);
}

TEST_F(StartupTest, FirstInitializeInAnotherScene_SendsTheProcessToSceneZero) {
    Values::privacyPolicyAccepted = true;
    SA::Hide::Save();
    // Here the component is part of the game scene itself, so loading scene 1 directly makes it
    // the first one in the process.
    RegisterScenes([] { GameObject::Create("StrayInitialize")->AddComponent<Initialize>(); });
    SceneManager::LoadSceneImmediate(1);
    EXPECT_FALSE(Initialize::scriptExists);
    EXPECT_TRUE(EventLog::Events().empty()) << "nothing of the start-up ran in scene 1";
    // The move to scene 0 takes effect in the next frame, not inside the load.
    Step();
    EXPECT_EQ(ActiveIndex(), 0);
    EXPECT_TRUE(Initialize::scriptExists);
    EXPECT_EQ(Count("analytics", "init"), 1u);
    // From scene 0 the ordinary start-up takes it to the game scene; the copy there removes
    // itself instead of sending it back.
    ASSERT_GT(StepUntilScene(1, 2.0), 0.0);
    // Three further frames give the copy in the game scene the chance to send the process back,
    // which would show as index 0.
    Step(3);
    EXPECT_EQ(ActiveIndex(), 1);
}

TEST_F(StartupTest, PlatformDecidesHapticsAndQuality) {
    // The two Android rows differ only in memory, and that alone moves the quality. The iPhone and
    // the first desktop row have less memory still and keep the high settings. The haptic device
    // flag does not decide by itself either: the iPhone has it and gets no haptics, while Android
    // gets them without it.
    struct Case {
        const char* name;
        RuntimePlatform platform;
        int memoryMB;
        bool hapticDevice;
        bool haptics;
        int antiAliasing;
        QualitySettings::ShadowResolution shadows;
    } cases[] = {
        {"Android 4000 MB", RuntimePlatform::Android, 4000, false, true, 0, QualitySettings::ShadowResolution::Low},
        {"Android 6000 MB", RuntimePlatform::Android, 6000, false, true, 2, QualitySettings::ShadowResolution::High},
        {"iPhone 2000 MB", RuntimePlatform::IPhonePlayer, 2000, true, false, 2,
         QualitySettings::ShadowResolution::High},
        {"desktop", RuntimePlatform::LinuxPlayer, 2000, false, false, 2, QualitySettings::ShadowResolution::High},
        {"desktop with a haptic device", RuntimePlatform::LinuxPlayer, 16000, true, true, 2,
         QualitySettings::ShadowResolution::High},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The identity and the memory are set on the platform first; Publish then passes them on,
        // and that has to happen before the load, where the start-up reads them.
        platform().identity = c.platform;
        platform().memoryMB = c.memoryMB;
        platform().hapticDevice = c.hapticDevice;
        platform().Publish();
        RegisterScenes();
        SceneManager::LoadSceneImmediate(0);
        EXPECT_EQ(Values::hapticAvailable, c.haptics);
        EXPECT_EQ(platform().vibrations, c.haptics ? 1 : 0);
        auto pulses = EventLog::Find("haptics");
        // Fatal on a mismatch, because the next line reads the first entry.
        ASSERT_EQ(pulses.size(), c.haptics ? 1u : 0u);
        if (c.haptics) EXPECT_EQ(pulses[0].value("name", ""), "LightImpact");
        EXPECT_EQ(QualitySettings::antiAliasing, c.antiAliasing);
        EXPECT_EQ(QualitySettings::shadowResolution, c.shadows);
        EXPECT_EQ(QualitySettings::anisotropicFiltering, QualitySettings::AnisotropicFiltering::ForceEnable);
        EXPECT_EQ(Application::targetFrameRate, 60);
    }
}

TEST_F(StartupTest, HapticCooldown_DropsAPulseWithinATenthOfASecond) {
    // Android is a platform on which the start-up switches haptics on, as the table in the test
    // above shows.
    platform().identity = RuntimePlatform::Android;
    platform().Publish();
    Values::privacyPolicyAccepted = true;
    RegisterScenes();
    SceneManager::LoadSceneImmediate(0);
    StepSeconds(0.5);  // past the start-up pulse's cool-down
    struct Case {
        const char* name;
        double apart;
        size_t played;
    } cases[] = {{"0.05 s apart", 0.05, 1}, {"0.15 s apart", 0.15, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepSeconds(0.5);
        size_t before = EventLog::Find("haptics").size();
        SA::PlayHaptic(HapticKind::MediumImpact);
        // Slow motion must not stretch the cool-down.
        Time::timeScale = 0.1f;
        // A single frame of real length c.apart at a tenth of the speed. In the second case 0.15 s
        // of real time is only 0.015 s of game time, so a cool-down on the scaled clock would drop
        // the second pulse and the count would be 1, not 2.
        Step(1, c.apart);
        SA::PlayHaptic(HapticKind::MediumImpact);
        Time::timeScale = 1.0f;
        EXPECT_EQ(EventLog::Find("haptics").size() - before, c.played);
    }
    // The surviving copy keeps the cool-down going in the game scene too.
    ASSERT_GT(StepUntilScene(1, 2.0), 0.0);
    StepSeconds(0.5);
    size_t before = EventLog::Find("haptics").size();
    SA::PlayHaptic(HapticKind::Success);
    StepSeconds(0.15);
    SA::PlayHaptic(HapticKind::Success);
    EXPECT_EQ(EventLog::Find("haptics").size() - before, 2u);
}
