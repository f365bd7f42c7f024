// Arithmetic gates: the change each kind makes, the popup shown before it, pairs that only ever
// apply once, and colliders that are not the character.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <any>
#include <memory>

#include "app/PaperWalk.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextMesh.h"
#include "game/track/MulScript.h"
#include "game/track/TrackObjectSettings.h"
#include "tests/support/TrackFixture.h"

using engine::BoxCollider;
using engine::Collider;
using engine::FindObjectsOfType;
using engine::GameObject;
using engine::Rigidbody;
using engine::SceneManager;

namespace {
using Type = MulScript::Type;

// Returns null when no gate carries the name; a caller that dereferences the result directly
// relies on its track having built that gate.
MulScript* GateNamed(const std::string& name) {
    for (MulScript* g : FindObjectsOfType<MulScript>(true))
        if (g->gameObject()->name == name) return g;
    return nullptr;
}
}  // namespace

// Builds a fresh one-gate track per row, then compares the label and material before the character
// arrives with the health, popup and gate state after it has passed.
TEST_F(TrackFixture, Gate_EachKindChangesHealthAfterItsPopup) {
    struct Case {
        const char* op;
        int health;
        const char* label;
        const char* popup;
        int after;
        bool good;
    };
    // The popup's sign comes from the kind of gate and its number from the change in health.
    // Dividing 7 by 2 truncates to 3, so 4 is lost and "-4" shows. Multiplying 9 by 0 changes
    // health by -9 behind a plus sign, hence "+-9", and that gate still wears the good material.
    // The division sign is written as two UTF-8 bytes, and the digit after it stands in its own
    // literal because a hex escape would otherwise swallow it.
    const Case cases[] = {
        {"+10", 7, "+10", "+10", 17, true},
        {"-3", 7, "-3", "-3", 4, false},
        {"/2", 7,
         "\xC3\xB7"
         "2",
         "-4", 3, false},
        {"x3", 5, "x3", "+10", 15, true},
        {"x1", 9, "x1", "+0", 9, true},
        {"/1", 9,
         "\xC3\xB7"
         "1",
         "-0", 9, false},
        {"x0", 9, "x0", "+-9", 0, true},
        {"x4", 6, "x4", "+18", 24, true},
        {"/3", 20,
         "\xC3\xB7"
         "3",
         "-14", 6, false},
        {"-60", 75, "-60", "-60", 15, false},
    };
    for (const Case& c : cases) {
        PlayerScript* p =
            StartTrack(R"({"kind": "gate", "distance": 20, "settings": {"op": ")" + std::string(c.op) + R"("}})");
        ASSERT_NE(p, nullptr);
        MulScript* gate = All<MulScript>().front();
        EXPECT_EQ(gate->txt->text, c.label) << c.op;
        EXPECT_EQ(gate->mr->sharedMaterial(), c.good ? TrackLook::GateGood() : TrackLook::GateBad()) << c.op;
        // Set directly, after the track has started and before the gate is reached, so that the
        // arithmetic starts from exactly this row's number.
        p->health = c.health;
        PlaceCharacter(p, 20.0f);
        Step();
        EXPECT_EQ(p->health, c.after) << c.op;
        EXPECT_EQ(LastPopup(p), c.popup) << c.op;
        EXPECT_FALSE(gate->gameObject()->activeSelf()) << c.op;
        EXPECT_FALSE(gate->activ) << c.op;
        // Ends this row's scene and resets the shell state before the next StartTrack; a gate left
        // over could otherwise be the one that front() picks.
        SceneManager::Shutdown();
        SA::Hide::Reset();
    }
}

TEST_F(TrackFixture, Gate_LosingGatesEndTheRun) {
    // Starting from 3 health, "/5" truncates to 0, "-3" lands exactly on 0 and "-4" goes to -1.
    // The check below is therefore "at most 0", and reaching exactly 0 already counts as death.
    for (const char* op : {"/5", "-3", "-4"}) {
        PlayerScript* p =
            StartTrack(R"({"kind": "gate", "distance": 20, "settings": {"op": ")" + std::string(op) + R"("}})");
        p->health = 3;
        PlaceCharacter(p, 20.0f);
        Step();
        EXPECT_LE(p->health, 0) << op;
        EXPECT_FALSE(p->isAlive()) << op;
        EXPECT_FALSE(p->enabled()) << op;
        SceneManager::Shutdown();
        SA::Hide::Reset();
    }
}

// Covers the case where both triggers fire before the first gate taken could have vanished. Which
// of the two wins is left open; only that a single one applies is required.
TEST_F(TrackFixture, GatePair_OnlyOneAppliesEvenWhenBothAreEnteredInOneStep) {
    PlayerScript* p =
        StartTrack(R"({"kind": "gate_pair", "distance": 20, "settings": {"left": "+10", "right": "x2"}})");
    MulScript* left = GateNamed("Left");
    MulScript* right = GateNamed("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->other.get(), right);
    // On the centre line the character's volume overlaps both panels at once.
    p->health = 10;
    PlaceCharacter(p, 20.0f, 0.0f);
    Step();
    const bool leftTaken = !left->gameObject()->activeSelf();
    const bool rightTaken = !right->gameObject()->activeSelf();
    EXPECT_NE(leftTaken, rightTaken) << "exactly one gate vanishes";
    EXPECT_EQ(p->health, 20);  // +10 and x2 both give 20 from 10: the count of popups tells them apart
    // The popup index stands at 1 after one popup. Had both gates applied, health would be 30 or
    // 40, depending on the order, and a second popup would have been counted.
    EXPECT_EQ(p->minusScript->index(), 1);
    MulScript* partner = leftTaken ? right : left;
    EXPECT_FALSE(partner->activ);
    EXPECT_FALSE(partner->gameObject()->GetComponent<Collider>()->enabled());
    EXPECT_TRUE(partner->gameObject()->activeSelf()) << "the partner stays visible";
    // Walking back through the partner does nothing.
    PlaceCharacter(p, 10.0f, partner == left ? -2.0f : 2.0f);
    // Comes from in front of the gate back to its distance on the partner's own side: the left
    // panel lies at negative x, the right one at positive x.
    PlaceCharacter(p, 20.0f, partner == left ? -2.0f : 2.0f);
    Step();
    EXPECT_EQ(p->health, 20);
    EXPECT_EQ(p->minusScript->index(), 1);
}

TEST_F(TrackFixture, GatePair_SideTakenAppliesItsOwnOperation) {
    PlayerScript* p = StartTrack(R"({"kind": "gate_pair", "distance": 20, "settings": {"left": "-5", "right": "x3"}})");
    p->health = 10;
    // At x = 2 the character meets only the right panel, so 10 becomes 30; the left gate's
    // operation would have left 5.
    PlaceCharacter(p, 20.0f, 2.0f);
    Step();
    EXPECT_EQ(p->health, 30);
    EXPECT_TRUE(GateNamed("Left")->gameObject()->activeSelf());
    // The gate not taken stays visible but is spent, just as when both are entered at once.
    EXPECT_FALSE(GateNamed("Left")->activ);
}

TEST_F(TrackFixture, Gate_OtherCollidersPassWithoutEffect) {
    PlayerScript* p = StartTrack(R"({"kind": "gate", "distance": 20, "settings": {"op": "+10"}})");
    GameObject* ball = Create("Ball");
    ball->transform()->SetPosition({0, 1, 10});
    auto* body = ball->AddComponent<Rigidbody>();
    // Kinematic, so the ball stays where the test puts it instead of falling before it reaches the
    // gate.
    body->SetIsKinematic(true);
    ball->AddComponent<BoxCollider>()->SetIsTrigger(true);
    // Lets the ball exist in front of the gate for a step first, so that the move below carries it
    // into the trigger from outside.
    Step();
    ball->transform()->SetPosition({0, 1, 20});
    Step(3);
    MulScript* gate = All<MulScript>().front();
    EXPECT_TRUE(gate->activ);
    EXPECT_TRUE(gate->gameObject()->activeSelf());
    // The track starts the character with 10 health, which this test relies on without setting it;
    // the +10 gate then gives the 20 checked at the end.
    EXPECT_EQ(p->health, 10);
    // The character still takes it afterwards.
    PlaceCharacter(p, 20.0f);
    Step();
    EXPECT_EQ(p->health, 20);
}

TEST_F(TrackFixture, Gate_MathsStaysInThirtyTwoBits) {
    int32_t delta = 0, shown = 0;
    bool plus = false;
    // The arguments are the gate's value, then the current health. 100 times 2000000000, less the
    // health itself, is a change of 198000000000, which is held at the largest 32-bit value. It is
    // the change that is limited: limiting the product first would give 147483647.
    ASSERT_TRUE(MulScript::Apply(Type::Mul, 100, 2000000000, delta, plus, shown));
    EXPECT_EQ(delta, 2147483647);
    ASSERT_TRUE(MulScript::Apply(Type::Div, 2, -7, delta, plus, shown));
    EXPECT_EQ(delta, 4);  // -7 / 2 truncates to -3
    EXPECT_EQ(shown, -4);
    // A division by zero and a kind outside the enum are both refused by returning false, so a
    // caller has to check the result before using the outputs.
    EXPECT_FALSE(MulScript::Apply(Type::Div, 0, 7, delta, plus, shown));
    EXPECT_FALSE(MulScript::Apply(static_cast<Type>(7), 1, 7, delta, plus, shown));
}

TEST_F(TrackFixture, Gate_LabelFontHasTheDivisionSign) {
    auto font = TrackLook::LabelFont();
    ASSERT_TRUE(font);
    ASSERT_FALSE(font->data().empty()) << "the label font must be a real font file";
    // stb_truetype keeps a pointer into the font's bytes instead of copying them, so the font must
    // outlive this struct.
    stbtt_fontinfo info;
    const unsigned char* data = font->data().data();
    ASSERT_TRUE(stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0)));
    // Glyph index 0 means the font has no such character. 0x00F7 is the code point of the division
    // sign that the labels carry as UTF-8.
    EXPECT_NE(stbtt_FindGlyphIndex(&info, 0x00F7), 0);
    for (char c : std::string("+-x0123456789")) EXPECT_NE(stbtt_FindGlyphIndex(&info, c), 0) << c;
}

// The loader reads a gate pair's settings once, into its record; the level's builder and the
// paper walk both take that record, so a record changed after loading is what both see.
TEST_F(TrackFixture, Gate_TheBuilderAndThePaperWalkTakeTheRecordTheLoaderRead) {
    auto level = std::make_shared<LevelFile>();
    std::string error;
    ASSERT_TRUE(
        LevelFile::Parse(Level(R"({"kind": "gate_pair", "distance": 20, "settings": {"left": "+5", "right": "/2"}})"),
                         "Record.json", *level, error))
        << error;
    // The pointer form of any_cast yields null on a different type instead of throwing, and it
    // points into the record itself, so the edit below changes what the level holds.
    auto* pair = std::any_cast<GatePairSettings>(&level->objects[0].settings);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->left.type, Type::Add);
    EXPECT_EQ(pair->left.value, 5);
    EXPECT_EQ(pair->right.type, Type::Div);
    EXPECT_EQ(pair->right.written, "/2");
    // Has to happen before MakePrefab and the walk. The JSON still says "+5", so a reader that
    // went back to it would show up in the checks below.
    pair->left = {Type::Sub, 7, "-7"};

    Prefab prefab = LevelLibrary::MakePrefab(level, "Record");
    ASSERT_NE(Instantiate(&prefab), nullptr);
    MulScript* left = GateNamed("Left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->type, Type::Sub);
    EXPECT_EQ(left->value, 7);

    // From 20 health: left -7 leaves 13, right /2 leaves 10.
    const PaperWalk::Result walk = PaperWalk::Walk(*level, level->trackLength, 20);
    ASSERT_EQ(walk.choices.size(), 1u);
    EXPECT_EQ(walk.choices[0].ways, (std::vector<std::string>{"left -7",
                                                              "right \xC3\xB7"
                                                              "2"}));
    // The better of the two ways wins. With the "+5" from the JSON, the left way would have given
    // 25.
    EXPECT_EQ(walk.best.health, 13);
}
