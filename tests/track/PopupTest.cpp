// The pool of health popups: texts, reuse of the oldest slot, the shared fade start colour,
// life time in scaled time.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/track/MinusScript.h"
#include "tests/support/SceneFixture.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Rgba;
using engine::Text;
using engine::Time;
using engine::Transform;
using engine::UI;

namespace {
// Start and end colours differ in every channel that matters to the tests, so a slot's colour
// tells which of the three it was given; kEnd has alpha 0, so a finished popup is also
// transparent.
const Rgba kMinus{1, 0, 0, 1}, kPlus{0, 1, 0, 1}, kEnd{1, 1, 1, 0};

class PopupTest : public SceneFixture {
protected:
    // The root stays inactive while the colours and slots are filled in, so the script is first
    // activated with complete lists. txtTexts[i] and trTexts[i] must refer to the same object,
    // since a popup is written through one list and moved through the other.
    MinusScript* Pool(int slots) {
        GameObject* root = Create("Popups");
        root->SetActive(false);
        auto* m = root->AddComponent<MinusScript>();
        m->colA = kMinus;
        m->colAP = kPlus;
        m->colB = kEnd;
        for (int i = 0; i < slots; ++i) {
            RectTransform* r = UI::CreateRect("Slot" + std::to_string(i), root->transform());
            m->txtTexts.push_back(r->gameObject()->AddComponent<Text>());
            m->trTexts.push_back(r->transform());
            r->gameObject()->SetActive(false);
        }
        root->SetActive(true);
        return m;
    }
    static Text* Slot(MinusScript* m, int i) { return m->txtTexts[static_cast<size_t>(i)].get(); }
    static bool Showing(MinusScript* m, int i) { return Slot(m, i)->gameObject()->activeSelf(); }
};
}  // namespace

TEST_F(PopupTest, TextsCarryTheirSignAndColour) {
    MinusScript* m = Pool(4);
    m->Minus(4);
    m->Plus(10);
    // The sign is a plain prefix and the number is printed as it comes: zero still gets its minus,
    // and a negative amount keeps its own sign behind the plus.
    m->Minus(0);
    m->Plus(-3);
    EXPECT_EQ(Slot(m, 0)->text, "-4");
    EXPECT_EQ(Slot(m, 1)->text, "+10");
    EXPECT_EQ(Slot(m, 2)->text, "-0");
    EXPECT_EQ(Slot(m, 3)->text, "+-3");
    EXPECT_EQ(Slot(m, 0)->color, kMinus);
    EXPECT_EQ(Slot(m, 1)->color, kPlus);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Showing(m, i));
}

TEST_F(PopupTest, MorePopupsThanSlotsReuseTheOldest) {
    MinusScript* m = Pool(3);
    m->Minus(1);
    Step(30);  // half a second: slot 0 is well into its life
    m->Minus(2);
    m->Minus(3);
    const float before = m->life(0);
    // life() runs from 0 to 1 over 1.5 s, so 30 frames of 1/60 s give 0.5 / 1.5, about 0.33.
    EXPECT_GT(before, 0.3f);
    m->Plus(4);  // a fourth within 1.5 s takes slot 0 over and restarts it
    EXPECT_EQ(Slot(m, 0)->text, "+4");
    EXPECT_FLOAT_EQ(m->life(0), 0.0f);
    EXPECT_TRUE(Showing(m, 0));
    // The index counts popups and is not wrapped to the pool size: the fourth popup had number 3,
    // and 3 modulo 3 slots is slot 0.
    EXPECT_EQ(m->index(), 4);
}

TEST_F(PopupTest, RisesAndIsGoneAfterOneAndAHalfSecondsAtItsEndColour) {
    MinusScript* m = Pool(1);
    m->Minus(5);
    Transform* t = m->trTexts[0].get();
    const float y0 = t->position().y;
    Step(45);  // 0.75 s: still the full colour
    EXPECT_EQ(Slot(m, 0)->color, kMinus);
    // The rise is 100 units a second, 75 after 0.75 s; the tolerance is less than one frame's rise
    // of about 1.7.
    EXPECT_NEAR(t->position().y - y0, 75.0f, 1.0f);
    // 45 + 44 frames are 1.483 s, just inside the life. The two frames after that reach 1.517 s,
    // so the check does not hang on rounding at exactly 1.5 s.
    Step(44);
    EXPECT_TRUE(Showing(m, 0));
    Step(2);
    EXPECT_FALSE(Showing(m, 0));
    EXPECT_EQ(Slot(m, 0)->color, kEnd);
}

TEST_F(PopupTest, SlowMotionStretchesTheLife) {
    MinusScript* m = Pool(1);
    Time::timeScale = 0.25f;
    m->Minus(5);
    Step(180);  // 3 real seconds are 0.75 scaled
    EXPECT_TRUE(Showing(m, 0));
    EXPECT_NEAR(m->life(0), 0.5f, 0.02f);
}

TEST_F(PopupTest, FadeStartColourIsSharedByAllSlots) {
    MinusScript* m = Pool(2);
    m->Plus(3);
    Step(60);     // one second: the plus popup fades
    m->Minus(1);  // the latest popup's colour becomes every fade's start colour
    Step();
    const float t = m->life(0);
    ASSERT_GT(t, 0.5f);
    // Fading fills the second half of the life. After 61 frames t is about 0.678, so the colour
    // stands about 0.36 of the way from the start colour to kEnd.
    const Rgba expected = Rgba::Lerp(kMinus, kEnd, (t - 0.5f) / 0.5f);
    EXPECT_EQ(Slot(m, 0)->color, expected);
    EXPECT_EQ(m->myC, kMinus);
}

TEST_F(PopupTest, NoSlotsIsHarmless) {
    MinusScript* m = Pool(0);
    m->Minus(3);
    m->Plus(3);
    Step();
    // With an empty pool a popup is dropped before it is counted, so the index does not move
    // either.
    EXPECT_EQ(m->index(), 0);
}
