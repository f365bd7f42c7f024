// The small utilities: child renaming, the decoration switch, the screen-space follower, the
// depth switch, the screenshot and pause keys, the icon sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UI.h"
#include "game/environment/CameraLook.h"
#include "game/environment/EnvCheck.h"
#include "game/environment/FixMobileDepth.h"
#include "game/environment/IconPreview.h"
#include "game/environment/SA_Screenshots.h"
#include "game/environment/StringReplace.h"
#include "game/gameplay/DebugScript.h"
#include "game/gameplay/TimeManager.h"
#include "tests/support/SceneFixture.h"

using engine::Application;
using engine::Camera;
using engine::Canvas;
using engine::Destroy;
using engine::GameObject;
using engine::Image;
using engine::KeyCode;
using engine::Log;
using engine::RectTransform;
using engine::ScreenCapture;
using engine::Sprite;
using engine::Time;
using engine::UI;
using engine::Vec3;

namespace {
// Exercises the small scene utilities one at a time on objects made by hand, mostly by adding the
// component, stepping, and reading back names, active flags, positions or logs. Several of them
// keep static state: the decoration switch, the screenshot counter and the queue of screenshot
// requests, and whether a renderer can capture at all. SetUp and TearDown put that state back
// around each test, so the order of the tests does not matter. Where a component acts as soon as
// it becomes active, the object is kept inactive until its fields are filled.
class UtilitiesTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        DebugScript::ResetDefaults();
        SA_Screenshots::s = 0;
        ScreenCapture::pending().clear();
        // Remembered so that TearDown restores the real setting whatever a test has chosen.
        supportedBefore_ = ScreenCapture::supported;
    }
    void TearDown() override {
        DebugScript::ResetDefaults();
        ScreenCapture::pending().clear();
        ScreenCapture::supported = supportedBefore_;
        SceneFixture::TearDown();
        EXPECT_FALSE(SA_Screenshots::bl_exists);  // the surviving tool went with the shutdown
    }
    std::string ShotFolder() const { return dataDir + "/SA/Screenshots"; }
    // Creates the file, or empties an existing one, and writes a few letters. That is not a valid
    // picture, but the screenshot numbering only needs the file to exist.
    void Touch(const std::string& path) { std::ofstream(path) << "png"; }

private:
    bool supportedBefore_ = false;
};
}  // namespace

TEST(StringReplaceText, ReplacesEveryOccurrenceWithoutRescanning) {
    struct Case {
        const char *text, *from, *to, *expected;
    };
    // Matches are taken from the left and do not overlap: in "aaa" the first two letters become
    // "b", the search goes on behind them, and the single "a" left over stays, giving "ba".
    const Case cases[] = {
        {"Gate_Old", "Old", "New", "Gate_New"},
        {"aXbXc", "X", "YY", "aYYbYYc"},
        {"XX", "X", "XX", "XXXX"},  // what was put in is not searched again
        {"OldOld", "Old", "", ""},
        {"abc", "Z", "Q", "abc"},
        {"aaa", "aa", "b", "ba"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringReplace::ReplaceAll(c.text, c.from, c.to), c.expected) << c.text;
}

TEST_F(UtilitiesTest, StringReplaceRenamesActiveObjectsOnceAtTheStart) {
    GameObject* root = Create("Old_Root");
    GameObject* left = Create("Left_Old", root->transform());
    GameObject* deep = Create("OldOld", left->transform());
    GameObject* plain = Create("Middle", root->transform());
    GameObject* hidden = Create("Old_Hidden", root->transform());
    // Switched off before the renaming starts, because inactive objects are passed over and keep
    // their name.
    hidden->SetActive(false);
    auto* rename = root->AddComponent<StringReplace>();
    rename->from = "Old";
    rename->to = "New";
    Step();
    EXPECT_EQ(root->name, "New_Root");
    EXPECT_EQ(left->name, "Left_New");
    EXPECT_EQ(deep->name, "NewNew");
    EXPECT_EQ(plain->name, "Middle");
    EXPECT_EQ(hidden->name, "Old_Hidden");

    // Only once: a later name with the text stays as it is.
    plain->name = "Old_Middle";
    Step(3);
    EXPECT_EQ(plain->name, "Old_Middle");
}

TEST_F(UtilitiesTest, StringReplaceWithoutTextToFindLogsAndRenamesNothing) {
    GameObject* root = Create("Gate");
    // The field from is left empty on purpose. There is nothing to search for then, so the
    // component has to report it, once, and leave the name alone.
    root->AddComponent<StringReplace>()->to = "X";
    Step();
    EXPECT_EQ(root->name, "Gate");
    EXPECT_EQ(Log::Count("StringReplace on Gate: field from is empty"), 1u);
}

TEST_F(UtilitiesTest, EnvCheckHidesDressingForTheWholeLevelWhenTheSwitchIsOff) {
    DebugScript::env = false;
    GameObject* tree = Create("Tree");
    GameObject* leaf = Create("Leaf", tree->transform());
    tree->AddComponent<EnvCheck>();
    Step();
    EXPECT_FALSE(tree->activeSelf());
    // The leaf has no EnvCheck of its own and its own flag is untouched; it is hidden through its
    // parent, which is why the hierarchy is asked here.
    EXPECT_FALSE(leaf->activeInHierarchy());
    // Turning the switch back on changes nothing for dressing that has already started...
    DebugScript::env = true;
    Step(5);
    EXPECT_FALSE(tree->activeSelf());
    // ...while dressing that starts now stays.
    GameObject* rock = Create("Rock");
    rock->AddComponent<EnvCheck>();
    Step();
    EXPECT_TRUE(rock->activeSelf());
}

TEST_F(UtilitiesTest, ScreenshotsSkipPastExistingNumbersAndNeverOverwrite) {
    Application::productName = "Valtoris";
    std::filesystem::create_directories(ShotFolder());
    Touch(ShotFolder() + "/Valtoris_0.png");
    Touch(ShotFolder() + "/Valtoris_1.png");
    Touch(ShotFolder() + "/Valtoris_3.png");
    ScreenCapture::supported = true;  // as a window's renderer sets it
    Create("Tools")->AddComponent<SA_Screenshots>();
    Step();

    // With 0, 1 and 3 on disk, the count starts at 0 and stops at the first free number, 2. The
    // next shot passes over 3 to 4, and the one after takes 5.
    const char* expected[] = {"Valtoris_2.png", "Valtoris_4.png", "Valtoris_5.png"};
    for (const char* name : expected) {
        PressKey(KeyCode::S);
        ASSERT_FALSE(ScreenCapture::pending().empty());
        EXPECT_EQ(ScreenCapture::pending().back(), ShotFolder() + "/" + name);
        // Stand in for the renderer writing the file at the end of the frame.
        Touch(ScreenCapture::pending().back());
    }
    // The counter is left one past the last number used, so the next search does not begin at 0
    // again.
    EXPECT_EQ(SA_Screenshots::s, 6);
    EXPECT_EQ(ScreenCapture::pending().size(), 3u);
}

TEST_F(UtilitiesTest, ScreenshotsWithoutARendererSayWhyAndWriteNothing) {
    ScreenCapture::supported = false;
    Create("Tools")->AddComponent<SA_Screenshots>();
    Step();
    PressKey(KeyCode::S);
    // The log names the path the shot would have had, so a user can see both that it failed and
    // where it was meant to go.
    EXPECT_TRUE(Log::Contains("not saved: " + SA_Screenshots::PathFor(0)));
    EXPECT_TRUE(ScreenCapture::pending().empty());
    // The folder is made before the renderer is asked for, so it exists even though no shot was
    // saved.
    EXPECT_TRUE(std::filesystem::is_directory(ShotFolder()));
    EXPECT_TRUE(std::filesystem::is_empty(ShotFolder()));
}

TEST_F(UtilitiesTest, PauseKeyTogglesBetweenStillAndFullSpeed) {
    Create("Tools")->AddComponent<SA_Screenshots>();
    Step();
    struct Case {
        float before, after;
    };
    // A slow motion that holds another scale is ended, not frozen.
    const Case cases[] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {0.3f, 1.0f}, {2.0f, 1.0f}};
    // Only a scale of exactly 1 pauses. Every other starting scale here, including the pause
    // itself at 0, goes to 1.
    for (const Case& c : cases) {
        Time::timeScale = c.before;
        PressKey(KeyCode::P);
        EXPECT_EQ(Time::timeScale, c.after) << "from " << c.before;
    }
}

TEST_F(UtilitiesTest, PauseKeyEndsARunningSlowMotion) {
    auto* slow = Create("TimeManager")->AddComponent<TimeManager>();
    Create("Tools")->AddComponent<SA_Screenshots>();
    // The second argument is large enough for the slow motion to be still running after the ten
    // steps, which the assertion below confirms before the key is pressed.
    slow->Slowmo(0.25f, 100.0f);
    Step(10);
    ASSERT_FLOAT_EQ(Time::timeScale, 0.25f);
    KeyDown(KeyCode::P);
    Step();
    // Checked after a step in which the time manager was also updated, so the slow motion must
    // really have ended; otherwise it could set 0.25 again.
    EXPECT_EQ(Time::timeScale, 1.0f);
    KeyUp(KeyCode::P);
}

TEST_F(UtilitiesTest, OnlyTheFirstScreenshotToolSurvivesAndOutlivesLoads) {
    GameObject* first = Create("Tools");
    first->AddComponent<SA_Screenshots>();
    GameObject* second = Create("MoreTools");
    auto* copy = second->AddComponent<SA_Screenshots>();
    // These checks come before any step, because the first tool claims its place and the second is
    // disabled already while they are being added.
    EXPECT_TRUE(SA_Screenshots::bl_exists);
    EXPECT_EQ(first->scene()->buildIndex(), -1);  // the scene of objects that survive loads
    EXPECT_FALSE(copy->enabled());
    Step();
    // The surplus component is removed by the step, but its object stays, so other components on
    // it would not be lost.
    EXPECT_EQ(second->GetComponent<SA_Screenshots>(), nullptr);
    EXPECT_NE(first->GetComponent<SA_Screenshots>(), nullptr);
    EXPECT_TRUE(SA_Screenshots::bl_exists);

    // Pressing "s" once makes one request, not one per copy.
    ScreenCapture::supported = true;
    PressKey(KeyCode::S);
    EXPECT_EQ(ScreenCapture::pending().size(), 1u);
}

TEST_F(UtilitiesTest, CameraLookKeepsTheElementOverTheSpotBelowTheTarget) {
    SetScreen(720, 1280);
    Camera* cam = CreateMainCamera();
    GameObject* target = Create("Target");
    target->transform()->SetPosition({0, 0.5f, 10});
    Canvas* canvas = UI::CreateCanvas("Hud");
    RectTransform* marker = UI::CreateRect("Marker", canvas->transform());
    GameObject* tracker = Create("Tracker");
    auto* look = tracker->AddComponent<CameraLook>();
    look->target = target->transform();
    // The component sits on a third object: it reads the target and moves the marker, and needs to
    // be on neither.
    look->t = marker->gameObject()->transform();
    Step(2);
    // Straight ahead, half a unit below the target: the middle of the screen.
    EXPECT_NEAR(marker->gameObject()->transform()->position().x, 360.0f, 0.5f);
    EXPECT_NEAR(marker->gameObject()->transform()->position().y, 640.0f, 0.5f);

    target->transform()->SetPosition({3, 2, 20});
    Step();
    // The expected place is worked out through the same camera, with the half unit taken off the
    // target's height: 2 - 0.5 = 1.5.
    Vec3 expected = cam->WorldToScreenPoint({3, 1.5f, 20});
    EXPECT_NEAR(marker->gameObject()->transform()->position().x, expected.x, 0.5f);
    EXPECT_NEAR(marker->gameObject()->transform()->position().y, expected.y, 0.5f);
    // The target has moved to the right, so its spot must lie right of the middle. Otherwise a
    // marker that never moved could still pass the checks above.
    EXPECT_GT(expected.x, 360.0f);

    // A target that is gone leaves the element where it was.
    Destroy(target);
    Step(2);
    EXPECT_NEAR(marker->gameObject()->transform()->position().x, expected.x, 0.5f);
}

TEST_F(UtilitiesTest, FixMobileDepthAddsTheDepthFlagAndKeepsTheOthers) {
    GameObject* go = Create("Camera");
    // Inactive while the camera is set up, so the component first runs at SetActive(true) and
    // finds the other flag already there. The flags have to be combined; a plain assignment would
    // lose DepthNormals.
    go->SetActive(false);
    auto* cam = go->AddComponent<Camera>();
    cam->depthTextureMode = Camera::DepthNormals;
    go->AddComponent<FixMobileDepth>();
    go->SetActive(true);
    EXPECT_EQ(cam->depthTextureMode, Camera::DepthNormals | Camera::Depth);

    // This object is active, so the component runs as soon as it is added and the message is there
    // without a step.
    Create("NoCamera")->AddComponent<FixMobileDepth>();
    EXPECT_TRUE(Log::Contains("FixMobileDepth on NoCamera: no camera"));
}

TEST_F(UtilitiesTest, IconPreviewMakesOneNamedImagePerSpriteInReadingOrder) {
    Canvas* canvas = UI::CreateCanvas("Sheet");
    RectTransform* area = UI::CreateRect("Icons", canvas->transform());
    area->SetSizeDelta({500, 600});  // room for four icons a row
    // The icon list has to be full before the component first runs, so the area stays inactive
    // until the sprites are in.
    area->gameObject()->SetActive(false);
    auto* preview = area->gameObject()->AddComponent<IconPreview>();
    for (int i = 0; i < 6; ++i) preview->icons.push_back(Sprite::Procedural("icon-art-" + std::to_string(i), i));
    area->gameObject()->SetActive(true);

    // No step is needed: the images are made while the area is being activated.
    ASSERT_EQ(area->gameObject()->transform()->childCount(), 6);
    for (int i = 0; i < 6; ++i) {
        GameObject* icon = area->gameObject()->transform()->GetChild(i)->gameObject();
        EXPECT_EQ(icon->name, "icon" + std::to_string(i));
        auto* image = icon->GetComponent<Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->sprite, preview->icons[static_cast<size_t>(i)]);
    }
    // The field icon is left pointing at the last image made, here the sixth.
    EXPECT_EQ(preview->icon.get(), area->gameObject()->transform()->GetChild(5)->gameObject());
    auto pos = [&](int i) {
        return area->gameObject()
            ->transform()
            ->GetChild(i)
            ->gameObject()
            ->GetComponent<RectTransform>()
            ->anchoredPosition();
    };
    // Reading order means x grows along a row and y falls from row to row, since y points up. With
    // four to a row, indices 0 to 3 fill the first row and index 4 goes back to the x of index 0,
    // lower down.
    EXPECT_GT(pos(1).x, pos(0).x);
    EXPECT_FLOAT_EQ(pos(1).y, pos(0).y);
    EXPECT_FLOAT_EQ(pos(4).x, pos(0).x);  // the fifth starts the second row
    EXPECT_LT(pos(4).y, pos(0).y);
}
