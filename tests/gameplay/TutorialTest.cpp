/*
 * Checks the tutorial overlay from the bare prompt lookup up to a built scene: which words and
 * finger state a prompt gives, and how the CanvasGroup's alpha fades in for a prompt and out for
 * None. A request enters through StartTutorial or the shell's link, and stepped frames then move
 * the alpha until fading() turns false. SA::Hide::isGame is shared state that changes the wording,
 * so the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/gameplay/TutorialScript.h"
#include "game/shell/SA.h"
#include "game/shell/ShellLinks.h"
#include "tests/support/SceneFixture.h"

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorLayer;
using engine::CanvasGroup;
using engine::GameObject;
using engine::Text;
using engine::Time;

namespace {
using Tutorial = TutorialScript::Tutorial;

// The overlay as the scene builds it: group and script on the root, text and finger below.
class TutorialTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SA::Hide::isGame = false;
        // The links are process-wide; with them cleared here, a ready link later on must come from
        // the script the test builds.
        ShellLinks::ClearAll();
    }
    void TearDown() override {
        SA::Hide::isGame = false;
        SceneFixture::TearDown();
    }
    Text* text = nullptr;
    GameObject* finger = nullptr;
    Animator* anim = nullptr;
};
}  // namespace

TEST_F(TutorialTest, PromptTextsFollowTheTableAndTheRunningFlag) {
    struct Case {
        Tutorial tut;
        bool running;
        const char* text;
        const char* state;
    };
    // DragLR is listed twice because the flag changes its words but not its finger state.
    const Case cases[] = {
        {Tutorial::Tap, false, "TAP! TAP! TAP!", "Tap"},     {Tutorial::Drag, true, "DRAG TO MOVE", "Drag"},
        {Tutorial::DragLR, false, "DRAG TO MOVE", "DragLR"}, {Tutorial::DragLR, true, "DRAG TO CONTROL", "DragLR"},
        {Tutorial::SwipeR, false, "SWIPE RIGHT", "SwipeR"},  {Tutorial::SwipeL, false, "SWIPE LEFT", "SwipeL"},
    };
    for (const Case& c : cases) {
        SA::Hide::isGame = c.running;
        EXPECT_STREQ(TutorialScript::PromptText(c.tut), c.text);
        EXPECT_STREQ(TutorialScript::FingerState(c.tut), c.state);
    }
}

TEST_F(TutorialTest, SceneStartShowsSteeringPromptAndFadesInInASixthOfASecond) {
    TutorialScript* t = nullptr;
    {
        // Build with fields set before Awake: add the script on an inactive root, then activate.
        auto controller = std::make_shared<AnimatorController>("Finger");
        AnimatorLayer& l = controller->AddLayer("Base");
        for (const char* s : {"Idle", "Tap", "Drag", "DragLR", "SwipeR", "SwipeL"}) l.AddState(s);
        GameObject* root = Create("Tutorial");
        root->SetActive(false);
        root->AddComponent<CanvasGroup>()->alpha = 0.0f;
        text = Create("Text", root->transform())->AddComponent<Text>();
        finger = Create("Finger", root->transform());
        anim = finger->AddComponent<Animator>();
        anim->controller = controller;
        // Both start inactive, so finding them active after the root wakes shows that the script
        // switched them on.
        text->gameObject()->SetActive(false);
        finger->SetActive(false);
        t = root->AddComponent<TutorialScript>();
        t->txt = text;
        t->objFinger = finger;
        t->animFinger = anim;
        root->SetActive(true);
    }
    EXPECT_EQ(TutorialScript::scr.get(), t);
    EXPECT_EQ(text->text, "DRAG TO MOVE");
    EXPECT_TRUE(text->gameObject()->activeSelf());
    EXPECT_TRUE(finger->activeSelf());
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("DragLR"));
    auto* cg = t->gameObject()->GetComponent<CanvasGroup>();
    // A sixth of a second is 10 frames at 60 per second: 5 frames leave the alpha near a half, and
    // 11 are one more than needed, which covers rounding.
    Step(5);
    EXPECT_TRUE(t->fading());
    EXPECT_LT(cg->alpha, 1.0f);
    Step(6);
    EXPECT_FLOAT_EQ(cg->alpha, 1.0f);
    EXPECT_FALSE(t->fading());

    // The shell's start tap clears the prompt through its link; text and finger stay active.
    ASSERT_TRUE(ShellLinks::tutorialNone.ready());
    // With the flag up, DragLR would read DRAG TO CONTROL; the unchanged text below shows that
    // None only fades the overlay and does not rewrite it.
    SA::Hide::isGame = true;
    ShellLinks::tutorialNone();
    EXPECT_EQ(t->currentTutorial, Tutorial::None);
    Step(11);
    EXPECT_FLOAT_EQ(cg->alpha, 0.0f);
    EXPECT_TRUE(text->gameObject()->activeSelf());
    EXPECT_EQ(text->text, "DRAG TO MOVE");

    // After the start the same request reads as the flight prompt.
    t->StartTutorial(Tutorial::DragLR);
    EXPECT_EQ(text->text, "DRAG TO CONTROL");
}

TEST_F(TutorialTest, FadeRunsOnScaledTime) {
    GameObject* root = Create("Tutorial");
    auto* cg = root->AddComponent<CanvasGroup>();
    cg->alpha = 0.0f;
    auto* t = root->AddComponent<TutorialScript>();  // no text or finger: missing parts are skipped
    cg->alpha = 0.0f;
    t->StartTutorial(Tutorial::Tap);
    struct Case {
        float scale;
        int framesToFull;  // at 60 real frames per second, give or take the rounding of one frame
    };
    // Ten frames at normal speed become 10 / 0.25 = 40 and 10 / 1.5 = 6.7, so 7. One frame short
    // of that the alpha must still be below 1, and one frame past it the fade must be over.
    for (Case c : {Case{0.25f, 40}, Case{1.5f, 7}}) {
        cg->alpha = 0.0f;
        t->StartTutorial(Tutorial::Tap);
        Time::timeScale = c.scale;
        Step(c.framesToFull - 1);
        EXPECT_LT(cg->alpha, 1.0f) << c.scale;
        Step(2);
        EXPECT_FLOAT_EQ(cg->alpha, 1.0f) << c.scale;
        EXPECT_FALSE(t->fading());
    }
}

TEST_F(TutorialTest, NoneOnAnInvisibleOverlayEndsOnTheNextFrame) {
    GameObject* root = Create("Tutorial");
    auto* cg = root->AddComponent<CanvasGroup>();
    auto* t = root->AddComponent<TutorialScript>();
    cg->alpha = 0.0f;
    // Even with nothing left to fade, the request counts as fading until a frame has run, which
    // then ends it without pushing the alpha below 0.
    t->StartTutorial(Tutorial::None);
    EXPECT_TRUE(t->fading());
    Step();
    EXPECT_FALSE(t->fading());
    EXPECT_FLOAT_EQ(cg->alpha, 0.0f);
}
