// The tuning panel: each button steps its value within its bounds and redraws its own display,
// Refresh shows everything, and Done restarts the level with the changed values.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/GameContent.h"
#include "content/ProcessState.h"
#include "content/environment/TuningPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Rgba.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/gameplay/DebugScript.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PlayerScript.h"
#include "game/gameplay/Settings.h"
#include "game/shell/DeveloperOnly.h"
#include "game/shell/HapticCooldown.h"
#include "game/shell/SA.h"
#include "game/shell/ShellLinks.h"
#include "game/shell/Values.h"
#include "tests/support/SceneFixture.h"

using engine::Button;
using engine::Camera;
using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Ref;
using engine::Rgba;
using engine::Scene;
using engine::SceneManager;
using engine::Text;
using engine::UI;

namespace {
// Drives the tuning panel through its buttons and setters and compares the static values on
// DebugScript and Values with the texts and swatch colours on show. The first group builds the
// panel alone in a test scene; the second loads the whole game scene to see that Done reloads it
// with the changed values. Because the values are static, they outlive the panel object, which is
// what lets a fresh panel and a fresh character pick them up. The colours here are the swatch
// states: green for on, red for off, and white, green and blue for the background cycle.
const Rgba kWhite{1, 1, 1, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kRed{1, 0, 0, 1};

class TuningPanelTest : public SceneFixture {
protected:
    /// The panel's screen in the test scene, started and open.
    DebugScript* BuildPanel() {
        // The step after Build lets the panel's components start, which fills the displays, before
        // the panel is opened.
        DebugScript* d = TuningPanel::Build(scene());
        Step();
        OpenPanel();
        return d;
    }
    // Finds inactive objects as well, which the tests rely on to reach the panel while it is
    // closed. Returns null when no loaded scene has the name.
    static GameObject* Named(const std::string& name) {
        for (Scene* s : SceneManager::LoadedScenes())
            for (auto& o : s->objects())
                if (o->name == name) return o.get();
        return nullptr;
    }
    // Calls the button's action directly, without a pointer or the button having to be on screen.
    // A failed assertion here leaves only this helper, not the test that called it.
    static void Press(const std::string& button) {
        GameObject* go = Named(button);
        ASSERT_NE(go, nullptr) << button;
        ASSERT_NE(go->GetComponent<Button>(), nullptr) << button;
        go->GetComponent<Button>()->Press();
    }
    // Does nothing more when the panel is already open, so it can be called at any point in a
    // test.
    static void OpenPanel() {
        GameObject* panel = Named(TuningPanel::kPanelName);
        ASSERT_NE(panel, nullptr);
        if (!panel->activeSelf()) Press(TuningPanel::kButtonName);
        ASSERT_TRUE(panel->activeSelf());
    }
};
}  // namespace

TEST_F(TuningPanelTest, EachButtonStepsItsValueWithinItsBoundsAndRedrawsItsDisplay) {
    DebugScript* d = BuildPanel();
    // The value and the display are functions rather than stored results, because they have to be
    // read after the button has been pressed.
    struct Case {
        const char* what;
        std::function<void()> before;
        const char* button;
        std::function<int()> value;
        int expected;
        std::function<std::string()> shown;
        const char* text;
    };
    auto level = [] { return Values::currentLevel; };
    auto fov = [] { return DebugScript::fov; };
    auto start = [] { return DebugScript::start; };
    auto mid = [] { return DebugScript::mid; };
    auto fin = [] { return DebugScript::final; };
    auto monster = [] { return DebugScript::startMonster; };
    auto txt = [](Ref<Text>& t) { return [&t] { return t ? t->text : std::string("<none>"); }; };
    // The numbers are held, not refused: 135 + 10 would be 145 and stops at 140, and 8 - 10 would
    // be -2 and stops at 5. The form wraps instead, 0 - 1 giving 4 and 4 + 1 giving 0. The level
    // is stored from 0 but shown from 1, so a stored 3 reads "Level: 4".
    const Case cases[] = {
        {"fov up to the top", [] { DebugScript::fov = 135; }, "FOV+10", fov, 140, txt(d->txtFOV), "FOV: 140"},
        {"fov down to the floor", [] { DebugScript::fov = 60; }, "FOV-10", fov, 50, txt(d->txtFOV), "FOV: 50"},
        {"fov one step", [] { DebugScript::fov = 60; }, "FOV+1", fov, 61, txt(d->txtFOV), "FOV: 61"},
        {"start held at 5", [] { DebugScript::start = 8; }, "Start-10", start, 5, txt(d->txtStart), "Start: 5"},
        {"start up", [] { DebugScript::start = 8; }, "Start+10", start, 18, txt(d->txtStart), "Start: 18"},
        {"mid held at 5", [] { DebugScript::mid = 6; }, "Mid-10", mid, 5, txt(d->txtMid), "Mid: 5"},
        {"final up", [] { DebugScript::final = 75; }, "Final+1", fin, 76, txt(d->txtFinal), "Final: 76"},
        {"form wraps below Human", [] { DebugScript::startMonster = 0; }, "StartMonster-1", monster, 4,
         txt(d->txtStartMonster), "Water"},
        {"form wraps above Water", [] { DebugScript::startMonster = 4; }, "StartMonster+1", monster, 0,
         txt(d->txtStartMonster), "Human"},
        {"form steps", [] { DebugScript::startMonster = 1; }, "StartMonster+1", monster, 2, txt(d->txtStartMonster),
         "Heart"},
        {"level held at 0", [] { Values::currentLevel = 0; }, "Level-1", level, 0, txt(d->txtLevel), "Level: 1"},
        {"level up", [] { Values::currentLevel = 2; }, "Level+1", level, 3, txt(d->txtLevel), "Level: 4"},
    };
    for (const Case& c : cases) {
        // Each case sets its own starting value, so no case depends on what the one before it left
        // behind.
        c.before();
        Press(c.button);
        EXPECT_EQ(c.value(), c.expected) << c.what;
        EXPECT_EQ(c.shown(), c.text) << c.what;
    }
    // The setters themselves, with steps no button has.
    DebugScript::fov = 60;
    // 60 - 50 would be 10, so this reaches the lower bound of 20.
    d->SetFOV(-50);
    EXPECT_EQ(DebugScript::fov, 20);
    EXPECT_EQ(d->txtFOV->text, "FOV: 20");
    DebugScript::startMonster = 0;
    // A step of several rounds still has to land on one of the five forms: -11 plus three times 5
    // is 4. Adding 5 just once would leave -6.
    d->SetStartMonster(-11);
    EXPECT_EQ(DebugScript::startMonster, 4);
    // SetLevel changes the number in memory only.
    EXPECT_FALSE(std::filesystem::exists(SA::Hide::SavePath()));
}

TEST_F(TuningPanelTest, SpeedStepsAndShowsOneDecimal) {
    DebugScript* d = BuildPanel();
    struct Case {
        float before;
        float plus;
        float expected;
        const char* text;
    };
    // The first case would reach -0.2 and is held at 0. The others are plain sums, compared with a
    // small tolerance because 0.1 has no exact float value.
    const Case cases[] = {
        {0.3f, -0.5f, 0.0f, "Speed: 0.0"},
        {1.0f, 0.1f, 1.1f, "Speed: 1.1"},
        {1.0f, -0.1f, 0.9f, "Speed: 0.9"},
        {2.0f, 0.5f, 2.5f, "Speed: 2.5"},
    };
    for (const Case& c : cases) {
        DebugScript::speed = c.before;
        d->SetSpeed(c.plus);
        EXPECT_NEAR(DebugScript::speed, c.expected, 1e-5f) << c.before << " + " << c.plus;
        EXPECT_EQ(d->txtSpeed->text, c.text) << c.before << " + " << c.plus;
    }
    DebugScript::speed = 0.3f;
    Press("Speed-0.5");
    // Compared exactly, since a value held at the bound is zero itself and not the result of a
    // sum.
    EXPECT_EQ(DebugScript::speed, 0.0f);
    EXPECT_EQ(d->txtSpeed->text, "Speed: 0.0");
}

TEST_F(TuningPanelTest, SwatchesCycleAndSwitch) {
    DebugScript* d = BuildPanel();
    EXPECT_EQ(d->imgBG->color, kWhite);
    // The colours expected after each press. The panel starts at index 0, white, so the third
    // press is the one that wraps back to it.
    const Rgba cycle[] = {kGreen, kBlue, kWhite};
    for (int i = 0; i < 3; ++i) {
        Press("BG");
        EXPECT_EQ(DebugScript::bg, (i + 1) % 3);
        EXPECT_EQ(d->imgBG->color, cycle[i]);
    }
    EXPECT_EQ(d->imgEnv->color, kGreen);
    Press("Env");
    EXPECT_FALSE(DebugScript::env);
    EXPECT_EQ(d->imgEnv->color, kRed);
    Press("Env");
    EXPECT_TRUE(DebugScript::env);
    EXPECT_EQ(d->imgEnv->color, kGreen);
}

TEST_F(TuningPanelTest, InterfaceSwitchHidesDrawOnlyElementsAtTheNextRefresh) {
    // Another screen: a picture and a label (draw only), and a button with behaviour.
    Canvas* hud = UI::CreateCanvas("Hud");
    RectTransform* bar = UI::CreateRect("Bar", hud->transform());
    bar->gameObject()->AddComponent<Image>();
    UI::CreateRect("Label", bar->transform())->gameObject()->AddComponent<Text>();
    RectTransform* pause = UI::CreateRect("Pause", hud->transform());
    pause->gameObject()->AddComponent<Image>();
    pause->gameObject()->AddComponent<Button>();
    DebugScript* d = BuildPanel();
    // Only the bar is collected. Its label needs no entry because it disappears with its parent,
    // and the pause element is left out because it carries a button.
    ASSERT_EQ(d->uiOff.size(), 1u);
    EXPECT_EQ(d->uiOff[0].get(), bar->gameObject());

    Press("UI");
    EXPECT_FALSE(DebugScript::ui);
    EXPECT_EQ(d->imgUI->color, kRed);
    EXPECT_TRUE(bar->gameObject()->activeSelf());  // only the swatch changes now
    // Switching the interface off takes effect on other screens only here, where Refresh applies
    // the switch to the collected elements.
    d->Refresh();
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_TRUE(pause->gameObject()->activeSelf());
    // The panel's own corner button has to stay, as it is the way back to the switch.
    EXPECT_TRUE(Named(TuningPanel::kButtonName)->activeInHierarchy());
}

TEST_F(TuningPanelTest, RefreshAtTheStartShowsEveryValue) {
    // Everything is set before the panel is built, and no value button is pressed, so the displays
    // can only have been filled by the panel's own start.
    Values::currentLevel = 4;
    DebugScript::fov = 75;
    DebugScript::bg = 2;
    DebugScript::start = 30;
    DebugScript::mid = 40;
    DebugScript::final = 90;
    DebugScript::startMonster = 3;
    DebugScript::env = false;
    DebugScript::ui = false;
    DebugScript::speed = 1.25f;
    DebugScript* d = BuildPanel();
    EXPECT_EQ(DebugScript::scr.get(), d);
    EXPECT_EQ(d->txtLevel->text, "Level: 5");
    EXPECT_EQ(d->txtFOV->text, "FOV: 75");
    EXPECT_EQ(d->imgBG->color, kBlue);
    EXPECT_EQ(d->txtStart->text, "Start: 30");
    EXPECT_EQ(d->txtMid->text, "Mid: 40");
    EXPECT_EQ(d->txtFinal->text, "Final: 90");
    EXPECT_EQ(d->txtStartMonster->text, "Thunder");
    EXPECT_EQ(d->imgEnv->color, kRed);
    EXPECT_EQ(d->imgUI->color, kRed);
    // 1.25 is exact in binary and lies midway between 1.2 and 1.3, and the expected text takes the
    // even digit. A formatter that rounds halves up would show 1.3 and fail here.
    EXPECT_EQ(d->txtSpeed->text, "Speed: 1.2");
}

TEST_F(TuningPanelTest, PanelOpensFromTheCornerButtonAndCloses) {
    SetScreen(720, 1280);
    TuningPanel::Build(scene());
    Step();
    GameObject* panel = Named(TuningPanel::kPanelName);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    // Screen y counts up from the bottom, so 1280 - 40 is 40 pixels below the top edge. This is a
    // real tap, so unlike Press it also proves that the button can be reached on screen.
    Tap(60, 1280 - 40);  // the corner button, top left
    EXPECT_TRUE(panel->activeSelf());
    Press("Close");
    EXPECT_FALSE(panel->activeSelf());
}

namespace {
// Adds the wait for a complete game scene to the panel helpers, for tests in which the panel comes
// from the registered content and not from BuildPanel.
class TuningPanelGameTest : public TuningPanelTest {
protected:
    /// The character of a game scene that is up, other than the one with id `previous`.
    PlayerScript* WaitForCharacter(uint64_t previous = 0) {
        for (int i = 0; i < 600; ++i) {
            PlayerScript* p = PlayerScript::scr.get();
            // The id tells the new character from the old one, which can still be the current one
            // for a while after a restart is asked for. Without it the wait could end at once with
            // the character of the scene being left.
            if (SceneManager::GetActiveScene().buildIndex() == 1 && p && p->id() != previous && GameManager::scr &&
                GameManager::scr->lvl)
                return p;
            Step();
        }
        return nullptr;
    }
};
}  // namespace

TEST_F(TuningPanelGameTest, DoneRestartsTheLevelWithTheNewValues) {
    Values::privacyPolicyAccepted = true;
    DeveloperOnly::developmentBuild = true;
    RegisterContent(ContentOptions{true});
    SceneManager::LoadSceneImmediate(1);
    PlayerScript* first = WaitForCharacter();
    ASSERT_NE(first, nullptr);
    Step();
    DebugScript* d = DebugScript::scr.get();
    ASSERT_NE(d, nullptr);
    // Health and panel id are copied now because the restart replaces both the character and the
    // panel.
    int health = first->health;
    uint64_t panelId = d->id();
    SA::StartGame();
    Step(30);
    ASSERT_TRUE(SA::Hide::isGame);

    // The checks below follow from one step each: field of view 60 + 10 = 70, start 5 + 20 = 25,
    // and the background one place on from white to green.
    d->SetFOV(10);
    d->SetStart(20);
    d->SetBG();
    OpenPanel();
    Press("Done");
    // Done also ends the running game, so the reloaded level waits to be started again.
    EXPECT_FALSE(SA::Hide::isGame);
    PlayerScript* second = WaitForCharacter(first->id());
    ASSERT_NE(second, nullptr);
    Step();
    // Strong enough for the first monster stage from the start: the character starts with it.
    ASSERT_EQ(DebugScript::start, 25);
    EXPECT_EQ(second->health, 25);
    // Guards against the new start value happening to equal the old health, in which case the
    // check above would prove nothing.
    EXPECT_NE(second->health, health);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 70.0f);
    EXPECT_EQ(cam->clearFlags, Camera::ClearFlags::SolidColor);
    EXPECT_EQ(cam->backgroundColor, kGreen);
    // A fresh panel came with the reloaded scene and shows the kept values.
    ASSERT_TRUE(DebugScript::scr);
    // A different id shows that this is a new panel object, so the text below must come from the
    // static values and not from a panel that was kept.
    EXPECT_NE(DebugScript::scr->id(), panelId);
    EXPECT_EQ(DebugScript::scr->txtFOV->text, "FOV: 70");
}

TEST_F(TuningPanelGameTest, OnlyADevelopmentConfigurationHasThePanel) {
    RegisterContent(ContentOptions{});
    SceneManager::LoadSceneImmediate(1);
    // Waiting for the character first matters: before the scene is up, the panel would be absent
    // in every configuration.
    ASSERT_NE(WaitForCharacter(), nullptr);
    EXPECT_EQ(Named(TuningPanel::kCanvasName), nullptr);
    EXPECT_FALSE(DebugScript::scr);
}
