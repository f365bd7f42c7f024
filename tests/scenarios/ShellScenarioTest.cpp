// The shell's whole flow, headless, on the real scenes and level files: a first start on a
// fresh data folder, the privacy question, level 1 played to a win by the autopilot (which only
// touches the screen), and the win panel's button.
#include "app/Autopilot.h"
#include "content/GameContent.h"
#include "engine/core/FindObjects.h"
#include "engine/ui/AlertDialog.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "game/ui_kit/ButtonClick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/CanvasChecker.h"
#include "game/shell/GameScript.h"
#include "game/shell/LevelText.h"
#include "services/RunRecord.h"
#include "tests/shell/FlowFixture.h"

namespace {
class ShellScenarioTest : public FlowFixture {
protected:
    // Frames with the bot's touches until `done` holds or `seconds` of real time have passed.
    bool Play(Autopilot& pilot, double seconds, const std::function<bool()>& done) {
        double end = Time::unscaledTimeAsDouble + seconds;
        while (Time::unscaledTimeAsDouble < end) {
            pilot.Think(engine().pendingInput());
            Step();
            if (done()) return true;
        }
        return false;
    }
    static std::vector<std::string> Named(const std::string& service, const std::string& name) {
        std::vector<std::string> r;
        for (auto& e : EventLog::Find(service, name)) r.push_back(e.value("status", "") + e.value("name", ""));
        return r;
    }
    static std::string Caption() {
        for (LevelText* t : FindObjectsOfType<LevelText>())
            if (Text* text = t->gameObject()->GetComponent<Text>()) return text->text;
        return "";
    }
};
}  // namespace

TEST_F(ShellScenarioTest, FreshInstall_AcceptPlayLevelOneToAWinAndTakeThePanelsButton) {
    RegisterContent(ContentOptions{});
    SceneManager::LoadSceneImmediate(0);
    ASSERT_TRUE(AlertDialog::IsShowing());
    Data saved;
    ASSERT_TRUE(ReadSave(saved));
    EXPECT_FALSE(saved.privacyPolicyAccepted);

    Autopilot pilot(1);
    ASSERT_TRUE(Play(pilot, 5.0, [] { return ActiveIndex() == 1; })) << "accepted and switched";
    Step();
    EXPECT_TRUE(Values::privacyPolicyAccepted);
    // The game scene opens on the menu, its screens scaled to the phone.
    ASSERT_TRUE(CanvasChecker::scr);
    EXPECT_TRUE(CanvasChecker::scr->menu->activeSelf());
    EXPECT_FALSE(CanvasChecker::scr->game->activeSelf());
    EXPECT_EQ(CanvasChecker::scr->menu->GetComponent<CanvasScaler>()->matchWidthOrHeight, 0.0f);
    EXPECT_EQ(Caption(), "LEVEL 1");

    ASSERT_TRUE(Play(pilot, 300.0, [&] { return pilot.finished(); }));
    ASSERT_EQ(RunRecord::levels.size(), 1u);
    EXPECT_EQ(RunRecord::levels[0].outcome, "win");
    GameObject* button = GameScript::ShownPanelButton();
    ASSERT_NE(button, nullptr) << "the win panel is up";
    EXPECT_EQ(button->name, "NextButton");

    ASSERT_TRUE(ReadSave(saved));
    EXPECT_EQ(saved.currentLevel, 1);
    EXPECT_TRUE(saved.privacyPolicyAccepted);
    EXPECT_EQ(EventLog::Find("app_events", "FIRST").size(), 1u);
    EXPECT_EQ(Named("analytics", "1"), (std::vector<std::string>{"start1", "complete1"}));
    EXPECT_EQ(EventLog::Find("app_events", "LevelCompleted").size(), 1u);
    auto data = EventLog::Find("app_events", "LevelData");
    ASSERT_EQ(data.size(), 1u);
    EXPECT_TRUE(data[0]["params"].value("completed", false));

    // The panel's button, tapped like a player would: the next level comes behind the fade.
    Ref<GameScript> before = GameScript::scr;
    Vec2 at = RectTransform::Find(button)->screenRect().center();
    GameObject* hit = EventSystem::RaycastObject(at);
    std::printf("hit %s at %f %f\n", hit ? hit->name.c_str() : "none", at.x, at.y);
    TouchDown(at.x, at.y);
    Step();
    std::printf("pressed %s fade %d\n", EventSystem::pressedObject() ? EventSystem::pressedObject()->name.c_str() : "none", Fade::scr ? (int)Fade::scr->animate : -1);
    { GameObject* h2 = EventSystem::RaycastObject(at); std::printf("hit2 %s touches %d\n", h2 ? h2->name.c_str() : "none", Input::touchCount());
      for (int i = 0; i < Input::touchCount(); ++i) std::printf(" touch id %d phase %d\n", Input::GetTouch(i).fingerId, (int)Input::GetTouch(i).phase); }
    TouchUp(at.x, at.y);
    Step();
      for (int i = 0; i < Input::touchCount(); ++i) std::printf(" touch id %d phase %d\n", Input::GetTouch(i).fingerId, (int)Input::GetTouch(i).phase);
    std::printf("once %d listeners %zu\n", (int)button->GetComponent<ui_kit::ButtonClick>()->once, button->GetComponent<ui_kit::ButtonClick>()->onClick.listenerCount());
    std::printf("fade %d alpha %f\n", Fade::scr ? (int)Fade::scr->animate : -1, Fade::scr ? Fade::scr->alpha : -1.f);
    StepSeconds(1.0);
    for (auto& l : Log::Lines()) std::printf("log %s\n", l.text.c_str());
    EXPECT_FALSE(before) << "the game scene was reloaded";
    ASSERT_TRUE(GameScript::scr);
    EXPECT_EQ(Caption(), "LEVEL 2");
    EXPECT_TRUE(CanvasChecker::scr->menu->activeSelf());
    EXPECT_FALSE(Log::Contains("missing")) << "every link the level flow uses is in the scene";
}

TEST_F(ShellScenarioTest, SecondStart_SkipsTheQuestionAndSwitchesWithinASecond) {
    Values::privacyPolicyAccepted = true;
    SA::Hide::Save();
    Values::ResetToDefaults();
    RegisterContent(ContentOptions{});
    SceneManager::LoadSceneImmediate(0);
    EXPECT_FALSE(AlertDialog::IsShowing());
    double switched = StepUntilScene(1, 3.0);
    EXPECT_GT(switched, 0.5 + 1.0 / 3.75);
    EXPECT_LT(switched, 0.9);
    EXPECT_TRUE(Values::privacyPolicyAccepted);
}
