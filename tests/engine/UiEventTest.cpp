#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "tests/support/SceneFixture.h"

using engine::Button;
using engine::Canvas;
using engine::CanvasGroup;
using engine::Component;
using engine::Destroy;
using engine::EventSystem;
using engine::GameObject;
using engine::Image;
using engine::Input;
using engine::IPointerClickHandler;
using engine::IPointerDownHandler;
using engine::IPointerUpHandler;
using engine::PointerEventData;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using engine::UI;

namespace {
// Writes "label:down", "label:up", "label:click" for every pointer event it gets.
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {
public:
    std::vector<std::string>* out = nullptr;
    std::string label;
    void OnPointerDown(PointerEventData&) override { out->push_back(label + ":down"); }
    void OnPointerUp(PointerEventData&) override { out->push_back(label + ":up"); }
    void OnPointerClick(PointerEventData&) override { out->push_back(label + ":click"); }
};

// Asks the question the shell's tap-to-start asks, in Update of the frame the press begins.
class OverUiProbe : public Component {
public:
    int presses = 0;
    bool overAtPress = false;
    void Update() override {
        if (!Input::GetMouseButtonDown(0)) return;
        ++presses;
        overAtPress = EventSystem::IsPointerOverUI();
    }
};

class UiEventTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        events.clear();
        canvas = UI::CreateCanvas("Screen");
        Create("EventSystem")->AddComponent<EventSystem>();
    }
    // A 200 x 200 image centred on (cx, cy) of the 720 x 1280 screen, with a recorder.
    Image* AddImage(const std::string& label, Transform* parent, float cx, float cy) {
        RectTransform* rt = UI::CreateRect(label, parent, {0, 0}, {0, 0}, {cx, cy}, {200, 200});
        auto* img = rt->gameObject()->AddComponent<Image>();
        auto* rec = rt->gameObject()->AddComponent<PointerRecorder>();
        rec->out = &events;
        rec->label = label;
        return img;
    }
    Canvas* canvas = nullptr;
    std::vector<std::string> events;
};
}  // namespace

TEST_F(UiEventTest, PointerOverRaycastTargetCountsAsOverInterfaceInTheFrameOfThePress) {
    struct Case {
        const char* name;
        bool raycastTarget;
        bool groupBlocks;
        bool withEventSystem;
        bool tapOnImage;
        bool over;
    } cases[] = {
        {"tap on a target image", true, true, true, true, true},
        {"tap beside it", true, true, true, false, false},
        {"image that ignores the pointer", false, true, true, true, false},
        {"group that lets the pointer through", true, false, true, true, false},
        {"no event system in the scene", true, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (!c.withEventSystem) Destroy(EventSystem::current()->gameObject());
        Step();
        RectTransform* panel = UI::CreateRect("Panel", canvas->transform());
        panel->Stretch();
        auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
        group->blocksRaycasts = c.groupBlocks;
        Image* img = AddImage("Img", panel->transform(), 360, 640);
        img->raycastTarget = c.raycastTarget;
        auto* probe = Create("Probe")->AddComponent<OverUiProbe>();
        Step();
        float x = c.tapOnImage ? 420 : 100;
        TouchDown(x, 600);
        Step();
        EXPECT_EQ(probe->presses, 1);
        EXPECT_EQ(probe->overAtPress, c.over);
        EXPECT_EQ(EventSystem::IsPointerOverUI(), c.over);
        TouchUp(x, 600);
        Step();
        TearDown();
    }
    SetUp();
}

TEST_F(UiEventTest, TopmostGraphicUnderPointerGetsTheClick) {
    struct Case {
        const char* name;
        bool topIsTarget;
        int topCanvasOrder;  // the second image on its own canvas with this order; 0: same canvas
        const char* clicked;
    } cases[] = {
        {"later sibling is on top", true, 0, "B"},
        {"a top image that ignores the pointer lets it reach the one below", false, 0, "A"},
        {"a canvas sorted higher wins even if made first", true, 5, "B"},
        {"a canvas sorted lower loses", true, -5, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Transform* parentB = canvas->transform();
        if (c.topCanvasOrder != 0) {
            Canvas* other = UI::CreateCanvas("Other", c.topCanvasOrder);
            parentB = other->transform();
        }
        AddImage("A", canvas->transform(), 360, 640);
        Image* b = AddImage("B", parentB, 400, 640);
        b->raycastTarget = c.topIsTarget;
        Tap(380, 640);
        std::vector<std::string> want = {std::string(c.clicked) + ":down", std::string(c.clicked) + ":up",
                                         std::string(c.clicked) + ":click"};
        EXPECT_EQ(events, want);
        TearDown();
    }
    SetUp();
}

TEST_F(UiEventTest, ClickNeedsReleaseOverThePressedHandlerAndBubblesToParents) {
    // A label without handlers inside a button-like parent: the parent gets the events.
    Image* parent = AddImage("Parent", canvas->transform(), 360, 640);
    RectTransform* label = UI::CreateRect("Label", parent->transform());
    label->gameObject()->AddComponent<Text>()->text = "OK";
    Tap(360, 640);
    EXPECT_EQ(events, (std::vector<std::string>{"Parent:down", "Parent:up", "Parent:click"}));

    // Pressed on the parent, dragged away and released elsewhere: up but no click.
    events.clear();
    TouchDown(360, 640);
    Step();
    TouchMove(700, 100);
    Step();
    TouchUp(700, 100);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"Parent:down", "Parent:up"}));
}

TEST_F(UiEventTest, NonInteractableGroupSwallowsEventsButStillCoversTheScreen) {
    RectTransform* panel = UI::CreateRect("Panel", canvas->transform());
    panel->Stretch();
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    AddImage("Img", panel->transform(), 360, 640);
    RectTransform* br = UI::CreateRect("Button", panel->transform(), {0, 0}, {0, 0}, {360, 200}, {200, 100});
    br->gameObject()->AddComponent<Image>();
    auto* button = br->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* probe = Create("Probe")->AddComponent<OverUiProbe>();

    Tap(360, 640);
    Tap(360, 200);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(probe->overAtPress);

    group->interactable = true;
    Tap(360, 200);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventTest, ElementAtZeroScaleOrUnderClosedObjectIsNotHit) {
    Image* img = AddImage("Img", canvas->transform(), 360, 640);
    img->transform()->SetLocalScale({0, 0, 0});  // a popup about to grow in
    Tap(360, 640);
    EXPECT_TRUE(events.empty());
    img->transform()->SetLocalScale({1, 1, 1});
    img->gameObject()->SetActive(false);
    Tap(360, 640);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(EventSystem::RaycastObject({360, 640}), nullptr);
    img->gameObject()->SetActive(true);
    EXPECT_EQ(EventSystem::RaycastObject({360, 640}), img->gameObject());
}

// The hit test answers for the interface as it is at the moment of the question: a change made
// between two questions of the same frame (no frame step between them, as when the autopilot
// looks for a free spot and then presses) shows in the second answer. A fade alone still covers
// the screen: alpha is not a hit rule.
TEST_F(UiEventTest, ChangeBetweenTwoHitTestsOfOneFrameShowsInTheSecond) {
    struct Case {
        const char* what;
        bool startsLettingThrough;  // the group lets the pointer through before the change
        void (*change)(Image*, CanvasGroup*);
        bool hitAfter;
    };
    const Case cases[] = {
        {"image disabled", false, [](Image* img, CanvasGroup*) { img->SetEnabled(false); }, false},
        {"not a raycast target", false, [](Image* img, CanvasGroup*) { img->raycastTarget = false; }, false},
        {"group lets the pointer through", false, [](Image*, CanvasGroup* g) { g->blocksRaycasts = false; }, false},
        {"group that let it through disabled", true, [](Image*, CanvasGroup* g) { g->SetEnabled(false); }, true},
        {"object destroyed", false, [](Image* img, CanvasGroup*) { Destroy(img->gameObject()); }, false},
        {"group faded out", false, [](Image*, CanvasGroup* g) { g->alpha = 0; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* panel = UI::CreateRect("Panel", canvas->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
        group->blocksRaycasts = !c.startsLettingThrough;
        Image* img = AddImage("Img", panel->transform(), 360, 640);
        Step();
        EXPECT_EQ(EventSystem::RaycastObject({360, 640}), c.startsLettingThrough ? nullptr : img->gameObject());
        c.change(img, group);
        EXPECT_EQ(EventSystem::RaycastObject({360, 640}), c.hitAfter ? img->gameObject() : nullptr);
        Destroy(panel->gameObject());
        Step();
    }
}

// A finger held down or dragged presses and lifts nothing, so the event pass leaves the hit
// test out on those frames; whoever asks whether the pointer is over the interface still gets
// the answer for the interface as it is, and the press that began earlier still clicks.
TEST_F(UiEventTest, HeldOrDraggedFingerStillSeesTheInterfaceAsItIsNow) {
    // Asks every frame a finger is down, in Update, as gameplay code would.
    struct EveryFrameProbe : Component {
        std::vector<bool> seen;
        void Update() override {
            if (Input::touchCount() > 0) seen.push_back(EventSystem::IsPointerOverUI());
        }
    };
    Image* img = AddImage("Img", canvas->transform(), 360, 640);
    auto* probe = Create("Probe")->AddComponent<EveryFrameProbe>();
    Step();
    TouchDown(100, 300);  // beside the image
    Step();
    TouchMove(360, 640);  // dragged onto it
    Step();
    Step();  // held still
    img->gameObject()->SetActive(false);
    Step();  // the image went away under the held finger
    EXPECT_EQ(probe->seen, (std::vector<bool>{false, true, true, false}));
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    TouchUp(360, 640);
    Step();
    EXPECT_TRUE(events.empty()) << "a press that began beside the image clicks nothing";

    // Pressed on the image, dragged about on it for a while, lifted on it: one click.
    img->gameObject()->SetActive(true);
    TouchDown(360, 640);
    Step();
    for (float x : {370.0f, 380.0f, 350.0f}) {
        TouchMove(x, 650);
        Step();
    }
    TouchUp(350, 650);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"Img:down", "Img:up", "Img:click"}));
}
