/*
 * Drives the alert dialog with simulated taps and direct calls, and records which handlers run and
 * in what order. A button runs its own handler and then the dismiss handler, a tap outside the box
 * runs dismiss alone, and a tap on the box itself leaves the dialog up. The other tests reopen the
 * dialog from its dismiss handler, leave out the neutral button, and change the scene under it.
 * After Show they step a frame before reading rects or tapping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/AlertDialog.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Rect.h"
#include "tests/support/SceneFixture.h"

using engine::AlertDialog;
using engine::EventSystem;
using engine::Rect;
using engine::Scene;
using engine::SceneManager;

namespace {
class UiAlertDialogTest : public SceneFixture {
protected:
    // Each handler appends its own word to calls, so one comparison checks both which handlers ran
    // and their order.
    void ShowPrivacy() {
        AlertDialog::Show(
            "Important", "By choosing OK, I agree with the Terms of Use.", "OK",
            [this] { calls.push_back("positive"); }, "Terms of Use", [this] { calls.push_back("neutral"); },
            [this] { calls.push_back("dismiss"); });
    }
    void TapCenter(const Rect& r) { Tap(r.center().x, r.center().y); }
    std::vector<std::string> calls;
};
}  // namespace

TEST_F(UiAlertDialogTest, TapsOnButtonsAndOutsideCallTheirHandlers) {
    struct Case {
        const char* name;
        int where;  // 0 positive, 1 neutral, 2 outside the box, 3 inside the box off the buttons
        std::vector<std::string> calls;
        bool stillShowing;
    } cases[] = {
        {"OK", 0, {"positive", "dismiss"}, false},
        {"Terms of Use", 1, {"neutral", "dismiss"}, false},
        {"tap on the dim", 2, {"dismiss"}, false},
        {"tap on the box itself", 3, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is set up and torn down by hand so that each case has its own scene. The
        // calls vector belongs to this class, so it is emptied separately.
        SetUp();
        calls.clear();
        ShowPrivacy();
        Step();
        AlertDialog* d = AlertDialog::Current();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->title(), "Important");
        EXPECT_EQ(d->positiveText(), "OK");
        Rect box = d->boxRect();
        Rect target = c.where == 0 ? d->positiveButtonRect() : c.where == 1 ? d->neutralButtonRect() : box;
        ASSERT_GT(target.width, 0);
        // Half of the box's minimum corner lies between the screen's origin and the box, so the
        // tap lands on the dim.
        if (c.where == 2)
            Tap(box.xMin() * 0.5f, box.yMin() * 0.5f);
        else if (c.where == 3)
            Tap(box.center().x, box.yMax() - 5);
        else
            TapCenter(target);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(AlertDialog::IsShowing(), c.stillShowing);
        TearDown();
    }
    // The loop ended with a TearDown and the test framework will run one more after the body, so
    // the fixture is set up again for it.
    SetUp();
}

TEST_F(UiAlertDialogTest, DismissHandlerMayShowTheDialogAgain) {
    // The privacy flow: every way out but OK brings the dialog straight back.
    bool accepted = false;
    std::function<void()> show = [&] {
        // OK sets accepted before the dismiss handler calls show, and that order ends the cycle.
        // The other way round, the dialog would come back after OK.
        if (accepted) return;
        AlertDialog::Show(
            "Important", "Agree?", "OK", [&] { accepted = true; }, "Terms of Use", [] {}, [&] { show(); });
    };
    show();
    Step();
    TapCenter(AlertDialog::Current()->neutralButtonRect());
    ASSERT_TRUE(AlertDialog::IsShowing());
    // No frame is stepped after this call, so the dialog must already be back when Dismiss
    // returns.
    AlertDialog::Current()->Dismiss();
    ASSERT_TRUE(AlertDialog::IsShowing());
    AlertDialog::Current()->PressPositive();
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(AlertDialog::IsShowing());
}

TEST_F(UiAlertDialogTest, WithoutNeutralTextOnlyOkShowsAndTheDialogCoversTheScreen) {
    AlertDialog::Show(
        "Title", "Message", "OK", [this] { calls.push_back("positive"); }, "", nullptr, nullptr);
    Step();
    AlertDialog* d = AlertDialog::Current();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->neutralButtonRect().width, 0);
    // With no neutral button to press, the call must leave the dialog open.
    d->PressNeutral();
    EXPECT_TRUE(AlertDialog::IsShowing());
    TouchDown(5, 5);  // far from the box, on the dim
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    TouchUp(5, 5);
    Step();
    // Lifting the finger on the dim closes the dialog even though it was shown with a null dismiss
    // handler.
    EXPECT_FALSE(AlertDialog::IsShowing());
    EXPECT_TRUE(calls.empty());
    Step();  // the answer is settled when a frame's input is read
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(UiAlertDialogTest, DialogLivesWithItsSceneAndIsRebuiltOnNextShow) {
    SceneManager::RegisterScene(0, "Loading", [](Scene&) {});
    SceneManager::RegisterScene(1, "Game", [](Scene&) {});
    SceneManager::LoadSceneImmediate(0);
    ShowPrivacy();
    Step();
    ASSERT_NE(AlertDialog::Instance(), nullptr);
    SceneManager::LoadScene(1);
    // The scene change takes this frame to happen, and the dialog goes with the old scene.
    Step();
    EXPECT_EQ(AlertDialog::Instance(), nullptr);
    EXPECT_FALSE(AlertDialog::IsShowing());
    ShowPrivacy();
    Step();
    ASSERT_TRUE(AlertDialog::IsShowing());
    TapCenter(AlertDialog::Current()->positiveButtonRect());
    // Nothing cleared calls after the scene change, so this also shows that losing the first
    // dialog ran none of its handlers.
    EXPECT_EQ(calls, (std::vector<std::string>{"positive", "dismiss"}));
}
