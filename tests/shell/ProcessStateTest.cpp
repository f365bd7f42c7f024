// The process's two resets put every owner's state back: each owner's values changed the way
// the game, a settings file or a test changes them, then the resets, then a fresh process's
// values. An owner left out of a reset keeps its change and fails here.
#include <gtest/gtest.h>

#include <string>

#include "content/ProcessState.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Audio.h"
#include "engine/render/ScreenCapture.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/AlertDialog.h"
#include "engine/ui/Font.h"
#include "game/environment/SA_Screenshots.h"
#include "game/gameplay/DebugScript.h"
#include "game/gameplay/FeverScript.h"
#include "game/gameplay/Settings.h"
#include "game/shell/DeveloperOnly.h"
#include "game/shell/HapticCooldown.h"
#include "game/shell/Initialize.h"
#include "game/shell/LevelFillBar.h"
#include "game/shell/LoadScript.h"
#include "game/shell/SA.h"
#include "game/shell/Values.h"
#include "game/track/EndPlatte.h"
#include "game/ui_kit/Resources.h"
#include "game/ui_kit/UIGradient.h"
#include "services/RunRecord.h"
#include "tests/support/SceneFixture.h"

using engine::AlertDialog;
using engine::Audio;
using engine::Engine;
using engine::Font;
using engine::Handheld;
using engine::Physics;
using engine::Random;
using engine::Scene;
using engine::ScreenCapture;
using engine::SoundCue;

// Every value is moved away from its default first, because a check on a value that was never
// changed would pass without any reset. A new static value in one of these owners needs a line in
// both halves.
TEST(ProcessState, TheGamesResetPutsBackEveryOwnersValues) {
    Values::currentLevel = 7;
    Values::soundOn = false;
    Values::levelCompleted = true;
    SA::Hide::isGame = true;
    SA::Hide::saveFailures = 3;
    // Puts a reason into the state's saveRefused, which must be empty again after the reset.
    SA::Hide::RefuseSaves("another game's folder");
    HapticCooldown::hapticReady = false;
    HapticCooldown::hapticTime = 0.05f;
    Initialize::scriptExists = true;
    LoadScript::maxOperation = 2;
    DeveloperOnly::developmentBuild = true;
    RunRecord::levels.push_back({});
    RunRecord::launchForce = 12;
    ui_kit::Resources::assetsFolder = "/elsewhere";
    SA_Screenshots::s = 4;
    Settings::sens = 0.75f;
    Settings::tuning.adjusted = true;
    DebugScript::fov = 45;
    DebugScript::speed = 2.0f;
    EndPlatte::finalOnce = true;

    ResetGameProcessState();

    // A default-built State supplies the expected values, so a changed default does not need a
    // second edit here. The tuning structs below are used the same way.
    const Values::State freshValues;
    EXPECT_EQ(Values::currentLevel, freshValues.currentLevel);
    EXPECT_EQ(Values::soundOn, freshValues.soundOn);
    // The outcome is optional, and a fresh process has none at all, which is different from false.
    EXPECT_FALSE(Values::levelCompleted.has_value());
    EXPECT_FALSE(SA::Hide::isGame);
    EXPECT_EQ(SA::Hide::saveFailures, 0);
    EXPECT_TRUE(SA::Hide::state.saveRefused.empty()) << "the refusal to save went with the reset";
    EXPECT_TRUE(HapticCooldown::hapticReady);
    EXPECT_EQ(HapticCooldown::hapticTime, 0.0f);
    EXPECT_FALSE(Initialize::scriptExists);
    EXPECT_EQ(LoadScript::maxOperation, 0);
    EXPECT_FALSE(DeveloperOnly::developmentBuild);
    EXPECT_TRUE(RunRecord::levels.empty());
    EXPECT_EQ(RunRecord::launchForce, -1);
    EXPECT_TRUE(ui_kit::Resources::assetsFolder.empty());
    EXPECT_EQ(SA_Screenshots::s, 0);
    const MovementTuning freshMovement;
    EXPECT_EQ(Settings::sens, freshMovement.sens);
    EXPECT_FALSE(Settings::tuning.adjusted) << "the next game scene measures the screen again";
    const DebugTuning freshTuning;
    EXPECT_EQ(DebugScript::fov, freshTuning.fov);
    EXPECT_EQ(DebugScript::speed, freshTuning.speed);
    EXPECT_FALSE(EndPlatte::finalOnce) << "the next finale is decided afresh";
}

TEST(ProcessState, TheEnginesResetPutsBackItsModulesValues) {
    // Takes the first number of a freshly reset stream as the reference. The seed of 99 set next
    // moves the stream elsewhere, so only a true restart can give this number again.
    const uint64_t firstDraw = [] {
        Random::Reset();
        return Random::NextBits();
    }();
    Random::InitState(99);
    Physics::gravity = {0, 0, 5};
    Physics::IgnoreLayerCollision(8, 9);
    Scene::passOverResting = false;
    bool vibrated = false;
    // The two handlers write to locals of this test through references, so they must not stay
    // installed once the test is over; the reset has to drop them.
    Handheld::vibrateHandler = [&vibrated] { vibrated = true; };
    bool played = false;
    Audio::output = [&played](SoundCue, float, float) { played = true; };
    ScreenCapture::pending().push_back("left-over.png");
    Font::fallback = Font::CreateMetricOnly("the look's own sans");

    Engine::ResetGlobals();

    // Has to be the first draw after the reset, since any earlier one would move the stream past
    // the reference.
    EXPECT_EQ(Random::NextBits(), firstDraw) << "the stream starts over";
    // The changed gravity had y at 0 and z at 5, so both parts have to be put back.
    EXPECT_EQ(Physics::gravity.y, -9.81f);
    EXPECT_EQ(Physics::gravity.z, 0.0f);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(Scene::passOverResting);
    // Called after the reset on purpose: a handler still in place would set its flag. The calls
    // must also return normally with nothing installed.
    Handheld::Vibrate();
    Audio::Play(SoundCue::Tap);
    EXPECT_FALSE(vibrated) << "no call reaches a platform that is gone";
    EXPECT_FALSE(played) << "no effect reaches a device that is gone";
    EXPECT_TRUE(ScreenCapture::pending().empty());
    EXPECT_EQ(Font::fallback, nullptr);
}

// The class-wide references into a scene are not reset field by field: the engine's reset
// destroys every object, and a handle is never given to a later object, so each reads as null
// from then on.
class ProcessStateScene : public SceneFixture {};

// The references get set in two ways: the test assigns the gradient and the platform itself, while
// the fill bar, the fever script and the dialog register on their own when they are created.
TEST_F(ProcessStateScene, NoReferenceIntoTheGoneSceneOutlivesTheResets) {
    GameObject* overlay = GameObject::Create("Gradient");
    ui_kit::UIGradient::uiGradient = overlay->AddComponent<ui_kit::UIGradient>();
    GameObject::Create("FillBar")->AddComponent<LevelFillBar>();
    GameObject::Create("Fever")->AddComponent<FeverScript>();
    auto* platform = GameObject::Create("Platte")->AddComponent<EndPlatte>();
    EndPlatte::platte = platform;
    EndPlatte::platten.push_back(platform);
    AlertDialog::Show("Title", "Message", "OK", nullptr, "", nullptr, nullptr);
    // Without this check the null checks at the end would also pass for references that were never
    // set.
    ASSERT_TRUE(LevelFillBar::fillBar && FeverScript::scr && AlertDialog::Instance());

    // Destroys the objects first; the game's own reset then runs with the scene already gone.
    Engine::ResetGlobals();
    ResetGameProcessState();

    EXPECT_FALSE(LevelFillBar::fillBar);
    EXPECT_EQ(AlertDialog::Instance(), nullptr);
    EXPECT_FALSE(AlertDialog::IsShowing());
    EXPECT_FALSE(ui_kit::UIGradient::uiGradient);
    EXPECT_FALSE(FeverScript::scr);
    EXPECT_FALSE(EndPlatte::platte);
    // Dead handles are not enough for a list: its entry would read as null but still be counted,
    // so the list itself has to be emptied.
    EXPECT_TRUE(EndPlatte::platten.empty());
}
