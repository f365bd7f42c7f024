// Entrance motion: popups, group reveals and full-screen fade-ins, all on real time except the
// group interval, which is game time.
#include "KitFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui_kit/AnimationPopup.h"
#include "game/ui_kit/AnimationPopupList.h"
#include "game/ui_kit/ImageFadeIn.h"

using engine::Canvas;
using engine::CanvasGroup;
using engine::Destroy;
using engine::GameObject;
using engine::Log;
using engine::RectTransform;
using engine::Time;
using engine::Vec2;
using engine::Vec3;

using namespace StandardAssets;

namespace {
class AnimationTest : public KitFixture {
protected:
    // The base set-up has to come first, because the canvas is created in the scene it prepares.
    void SetUp() override {
        KitFixture::SetUp();
        canvas = MakeCanvas();
    }
    // A list of `groups` groups of two objects each, made while the list's object is inactive.
    ui_kit::AnimationPopupList* MakeList(int groups, std::vector<GameObject*>& objects) {
        GameObject* holder = Create("List", canvas->transform());
        holder->SetActive(false);
        auto* list = holder->AddComponent<ui_kit::AnimationPopupList>();
        for (int g = 0; g < groups; ++g) {
            ui_kit::AnimationPopupList::Child child;
            for (int k = 0; k < 2; ++k) {
                GameObject* go = Create("Star", holder->transform());
                // The objects are also collected in one flat list: group g holds the entries 2g
                // and 2g + 1. The tests below rely on this order when they pick a group.
                objects.push_back(go);
                child.childElement.push_back(go);
            }
            // The group is copied into the list, so it must be complete by now; objects added to
            // child afterwards would not arrive there.
            list->parentList.childList.push_back(child);
        }
        // The list is handed back inactive. Each test sets its switches and speed first and then
        // activates the holder itself, which is what starts the reveal.
        return list;
    }
    // A plain pointer that is set again for each test and does not own the canvas.
    Canvas* canvas = nullptr;
};
}  // namespace

TEST_F(AnimationTest, ListWithoutAnimationShowsEveryGroupAtOnce) {
    AS::animationPopupListActive = false;
    std::vector<GameObject*> objects;
    ui_kit::AnimationPopupList* list = MakeList(3, objects);
    list->gameObject()->SetActive(true);
    // No frame is stepped in between, so the groups must be shown within the activating call
    // itself.
    for (GameObject* go : objects) EXPECT_TRUE(go->activeSelf());
    list->gameObject()->SetActive(false);
    for (GameObject* go : objects) EXPECT_FALSE(go->activeSelf()) << "disabling hides every group";
}

TEST_F(AnimationTest, GroupsAppearOneIntervalApartInGameTime) {
    AS::animationPopupListActive = true;
    AS::popupListSpeed = 0.075f;
    std::vector<GameObject*> objects;
    ui_kit::AnimationPopupList* list = MakeList(3, objects);
    Time::timeScale = 1.0f;
    Step();
    const double enabledAt = Time::timeAsDouble;
    list->gameObject()->SetActive(true);
    // A negative time marks a group not seen yet, so only the first frame in which it is active is
    // recorded.
    double shownAt[3] = {-1, -1, -1};
    for (int frame = 0; frame < 400; ++frame) {
        // Frames of one millisecond keep the measured times within the 2.5 ms tolerance; 400 of
        // them cover 0.4 s, well past the last group at 0.225 s.
        Step(1, 0.001);
        for (int g = 0; g < 3; ++g)
            if (shownAt[g] < 0 && objects[static_cast<size_t>(2 * g)]->activeSelf()) {
                shownAt[g] = Time::timeAsDouble - enabledAt;
                EXPECT_TRUE(objects[static_cast<size_t>(2 * g + 1)]->activeSelf()) << "a group shows together";
            }
    }
    // The first group also waits one interval, so group g appears at (g + 1) * 0.075 s and not at
    // once.
    EXPECT_NEAR(shownAt[0], 0.075, 0.0025);
    EXPECT_NEAR(shownAt[1], 0.150, 0.0025);
    EXPECT_NEAR(shownAt[2], 0.225, 0.0025);
    EXPECT_EQ(list->nextGroup(), 3);
    EXPECT_FALSE(list->IsInvoking()) << "after the last group nothing more is scheduled";

    // Re-enabling starts over from the first group.
    list->gameObject()->SetActive(false);
    list->gameObject()->SetActive(true);
    // Disabling hid the groups, and enabling must not bring them back by itself: they wait for
    // their intervals again, with the counter at 0.
    for (GameObject* go : objects) EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(list->nextGroup(), 0);
    // 0.08 s lies between the first group at 0.075 s and the second at 0.150 s, so just one group
    // may be visible.
    StepSeconds(0.08);
    EXPECT_TRUE(objects[0]->activeSelf());
    EXPECT_FALSE(objects[2]->activeSelf());
}

TEST_F(AnimationTest, MissingObjectIsReportedAndSkipped) {
    AS::animationPopupListActive = false;
    std::vector<GameObject*> objects;
    ui_kit::AnimationPopupList* list = MakeList(2, objects);
    // The frame stepped after this lets the destruction go through, so the list is enabled while
    // it holds a reference to an object that is gone.
    Destroy(objects[0]);
    Step();
    list->gameObject()->SetActive(true);
    EXPECT_EQ(Log::Count("SA: AnimationPopupList - Null GameObject"), 1u);
    // The other half of the damaged group still shows, and so does the next group: the gap ends
    // neither the group nor the list.
    EXPECT_TRUE(objects[1]->activeSelf());
    EXPECT_TRUE(objects[3]->activeSelf());
}

TEST_F(AnimationTest, PopupOvershootsThenSettlesAtRealSpeed) {
    AS::animationStyle = AnimationStyle::Popup;
    AS::animationPopupScaleUp = 1.1f;
    AS::popupSpeed = 7.5f;
    Time::timeScale = 0.1f;  // slow motion does not slow the interface
    GameObject* go = Create("Panel", canvas->transform());
    // A rest scale other than 1 shows that the popup works in proportion to the object's own
    // scale: the peak is 1.1 * 2 = 2.2 and not 1.1. It is set before the activation, which puts
    // the scale to zero.
    go->transform()->SetLocalScale({2, 2, 2});
    go->SetActive(false);
    auto* popup = go->AddComponent<ui_kit::AnimationPopup>();
    go->SetActive(true);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.0f);
    float highest = 0.0f;
    int frames = 0;
    // The frame limit ends the loop if the popup does not settle; the frame count checked at the
    // end then fails.
    while (popup->animating() && frames < 600) {
        Step();
        ++frames;
        highest = std::max(highest, go->transform()->localScale().x);
    }
    // The peak is met exactly, so a growth step that would go past it is cut off there before the
    // scale turns back.
    EXPECT_FLOAT_EQ(highest, 2.2f) << "passes 1.1 x the rest scale";
    EXPECT_EQ(go->transform()->localScale(), Vec3(2, 2, 2));
    EXPECT_LT(frames, 60) << "well under a second of real time";
}

TEST_F(AnimationTest, PopupUpOnlyGrowsWithoutOvershoot) {
    AS::animationStyle = AnimationStyle::PopupUpOnly;
    GameObject* go = Create("Panel", canvas->transform());
    auto* popup = go->AddComponent<ui_kit::AnimationPopup>();
    go->SetActive(false);
    // Switching off and on starts the entrance under the style chosen above.
    go->SetActive(true);
    float highest = 0.0f, previous = 0.0f;
    for (int i = 0; i < 60 && popup->animating(); ++i) {
        Step();
        float s = go->transform()->localScale().x;
        // Growth may pause but not turn back; together with the highest value of 1 this rules out
        // an overshoot.
        EXPECT_GE(s, previous);
        previous = s;
        highest = std::max(highest, s);
    }
    EXPECT_FALSE(popup->animating());
    EXPECT_FLOAT_EQ(highest, 1.0f);
}

TEST_F(AnimationTest, FadeStyleShowsAtRestScaleAndFadesIn) {
    AS::animationStyle = AnimationStyle::Fade;
    AS::fadeInSpeed = 5.0f;
    GameObject* go = Create("Panel", canvas->transform());
    auto* popup = go->AddComponent<ui_kit::AnimationPopup>();
    go->SetActive(false);
    go->SetActive(true);
    Step();
    // The test adds only the popup to the panel, yet the fade works on a CanvasGroup, so one must
    // be present after the first frame.
    auto* group = go->GetComponent<CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_EQ(go->transform()->localScale(), Vec3(1, 1, 1));
    // The speed is alpha per second: 5 * 1/60, about 0.083 after one frame. Another 0.2 s would
    // add a full 1, so the alpha must stop at 1.
    EXPECT_NEAR(group->alpha, 5.0f / 60.0f, 1e-4f);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(popup->animating());
}

TEST_F(AnimationTest, ImageFadeInCoversTheScreenAndFadesOnRealTime) {
    SetScreen(1080, 1920);
    AS::fadeInSpeed = 5.0f;
    Time::timeScale = 0.2f;
    // Both settings are run in one test because the image has to be resized in either case; only
    // the fade depends on the switch.
    for (bool on : {false, true}) {
        AS::animationFadeInOn = on;
        GameObject* go = Create("Fade", canvas->transform());
        go->SetActive(false);
        auto* group = go->AddComponent<CanvasGroup>();
        // A value between the fade's start at 0 and its end at 1, so an untouched alpha can be
        // told from both.
        group->alpha = 0.6f;
        go->AddComponent<ui_kit::ImageFadeIn>();
        go->SetActive(true);
        Vec2 size = go->GetComponent<RectTransform>()->sizeDelta();
        // Twice the screen in both directions, 2 * 1080 by 2 * 1920, so the image reaches past
        // every edge.
        EXPECT_FLOAT_EQ(size.x, 2160.0f);
        EXPECT_FLOAT_EQ(size.y, 3840.0f);
        if (!on) {
            Step(20);
            EXPECT_FLOAT_EQ(group->alpha, 0.6f) << "switched off: the alpha stays";
            continue;
        }
        EXPECT_FLOAT_EQ(group->alpha, 0.0f);
        Step(6);
        // Six frames are 0.1 s, and 0.1 * 5 = 0.5. On scaled time it would be only 0.1, so this
        // also proves that the time scale is left out.
        EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
        Step(6);
        EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    }
}
