// An end panel's plate switches off the world text under it, and every counter that follows
// something, and brings them back when it goes.
#include <gtest/gtest.h>

#include "KitFixture.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/UI.h"
#include "game/ui_kit/HudPiece.h"
#include "game/ui_kit/WorldTextCover.h"

using engine::Camera;
using engine::Canvas;
using engine::GameObject;
using engine::RectTransform;
using engine::TextMesh;
using engine::UI;
using engine::Vec3;

TEST_F(KitFixture, WorldTextCover_HidesTextUnderThePlateAndCountersAndBringsThemBack) {
    Canvas* canvas = MakeCanvas();
    GameObject* camObject = Create("Camera");
    camObject->tag = "MainCamera";
    camObject->AddComponent<Camera>();  // at the origin, looking along +z

    // The plate covers the middle third of the screen's height, across its whole width.
    RectTransform* plate = UI::CreateRect("Plate", canvas->transform(), {0, 0.33f}, {1, 0.66f}, {0, 0}, {0, 0});
    ui_kit::HudPiece::Tag(plate->gameObject(), ui_kit::HudPiece::Role::Panel);
    auto text = [&](const char* name, Vec3 at) {
        GameObject* go = Create(name);
        go->transform()->SetPosition(at);
        auto* t = go->AddComponent<TextMesh>();
        t->text = "12";
        return t;
    };
    TextMesh* middle = text("Middle", {0, 0, 20});     // under the plate
    TextMesh* high = text("High", {0, 9, 20});         // above it
    TextMesh* counter = text("Counter", {0, -9, 20});  // below it, but a follower
    ui_kit::HudPiece::Tag(counter->gameObject(), ui_kit::HudPiece::Role::Follower);
    Step();
    ASSERT_TRUE(middle->enabled() && high->enabled() && counter->enabled());

    auto* cover = plate->gameObject()->AddComponent<ui_kit::WorldTextCover>();
    Step();
    EXPECT_FALSE(middle->enabled());
    EXPECT_TRUE(high->enabled());
    EXPECT_FALSE(counter->enabled());
    EXPECT_EQ(cover->hiddenCount(), 2u);

    // A text that leaves the plate's rectangle comes back at once.
    middle->transform()->SetPosition({0, 9.5f, 20});
    Step();
    EXPECT_TRUE(middle->enabled());
    EXPECT_EQ(cover->hiddenCount(), 1u);

    // The plate goes: everything it hid is drawn again.
    middle->transform()->SetPosition({0, 0, 20});
    Step();
    EXPECT_FALSE(middle->enabled());
    plate->gameObject()->SetActive(false);
    EXPECT_TRUE(middle->enabled());
    EXPECT_TRUE(counter->enabled());
    EXPECT_TRUE(high->enabled());
}
