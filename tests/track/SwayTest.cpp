// Swaying mines, spike traps and single buildings: what a level file may say about the swing,
// where the object stands on the run clock, that the physics moves its volume with it, and that
// a still object stays as it was.
#include <cmath>

#include "content/track/TrackKinds.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/track/BruchScript.h"
#include "game/track/BuildingScript.h"
#include "game/track/FlyingDebris.h"
#include "game/track/MineScript.h"
#include "game/track/SpikeScript.h"
#include "game/track/SwayScript.h"
#include "game/track/TrackObjectSettings.h"
#include "tests/support/TrackFixture.h"

using engine::Ref;
using engine::SceneManager;
using engine::Transform;

namespace {
// Wraps one object's JSON in the smallest level around it, a straight road of two points, and
// returns the parser's message. The word in brackets stands for success, so one string comparison
// covers both outcomes.
std::string Refusal(const std::string& object) {
    LevelFile level;
    std::string error;
    const std::string text = R"({"points": [[0,0,0],[0,0,100]], "objects": [)" + object + "]}";
    if (LevelFile::Parse(text, "Sway.json", level, error)) return "(accepted)";
    return error;
}
}  // namespace

TEST_F(TrackFixture, Sway_LevelFileNamesTheFieldOfABadSwing) {
    struct Case {
        const char* object;
        const char* expected;
    };
    // Each entry breaks one rule, and the message must give the full path down to the offending
    // field. The road check adds offset and amplitude: 2 and 3 reach 5 units from the centre line
    // and are refused, while -2 and 2 further down reach only 4 and pass.
    const Case cases[] = {
        {R"({"kind": "mine", "distance": 20, "settings": {"sway": 2}})",
         "Sway.json: objects[0].settings.sway: expected an object"},
        {R"({"kind": "mine", "distance": 20, "settings": {"sway": {"amplitude": "wide"}}})",
         "Sway.json: objects[0].settings.sway.amplitude: expected a number"},
        {R"({"kind": "spikes", "distance": 20, "settings": {"sway": {"amplitude": 1, "period": 0}}})",
         "Sway.json: objects[0].settings.sway.period: expected a number from 0.5 to 30, got 0"},
        {R"({"kind": "mine", "distance": 20, "settings": {"sway": {"amplitude": 1, "perod": 3}}})",
         "Sway.json: objects[0].settings.sway.perod: unknown field"},
        {R"({"kind": "mine", "distance": 20, "offset": 2, "settings": {"sway": {"amplitude": 3, "period": 3}}})",
         "Sway.json: objects[0].settings.sway.amplitude: swings off the road: offset 2 and amplitude 3"},
        {R"({"kind": "building", "distance": 20, "settings": {"count": 2, "sway": {"amplitude": 1, "period": 3}}})",
         "Sway.json: objects[0].settings.sway: only a single building (count 1) can sway"},
        {R"({"kind": "building", "distance": 20, "settings": {"sway": {"amplitude": 1, "phase": 1.5}}})",
         "Sway.json: objects[0].settings.sway.phase: expected a number from 0 to 1, got 1.5"},
    };
    for (const Case& c : cases) {
        const std::string got = Refusal(c.object);
        // rfind with start position 0 can match only at the beginning, so this is a prefix test:
        // the message may go on after the expected part.
        EXPECT_EQ(got.rfind(c.expected, 0), 0u) << c.object << "\n got \"" << got << "\"";
    }
    // Accepted, with the defaults filled in; a still object has no swing at all.
    EXPECT_EQ(Refusal(R"({"kind": "mine", "distance": 20, "offset": -2, "settings": {"sway": {"amplitude": 2}}})"),
              "(accepted)");
    LevelFile level;
    std::string error;
    ASSERT_TRUE(LevelFile::Parse(R"({"points": [[0,0,0],[0,0,100]], "objects": [
        {"kind": "mine", "distance": 20, "settings": {"sway": {"amplitude": 2, "phase": 0.5}}},
        {"kind": "spikes", "distance": 40, "settings": {"length": 4}}]})",
                                 "Sway.json", level, error))
        << error;
    // The first object leaves out the period, so the 4 seconds expected here come from the
    // default, while amplitude and phase come from the text. The second object has no sway entry,
    // which must read as still.
    const Sway read = level.objects[0].SettingsAs<MineSettings>().sway;
    EXPECT_FLOAT_EQ(read.amplitude, 2.0f);
    EXPECT_FLOAT_EQ(read.period, 4.0f);
    EXPECT_FLOAT_EQ(read.phase, 0.5f);
    EXPECT_TRUE(level.objects[1].SettingsAs<SpikeSettings>().sway.still());
}

TEST_F(TrackFixture, Sway_OffsetFollowsTheRunClock) {
    // Amplitude 2, period 4 seconds, phase 0. The phase is a fraction of a whole swing, not an
    // angle or a time.
    const Sway s{2.0f, 4.0f, 0.0f};
    struct Case {
        float t, offset;
    };
    // The expected values follow 2 * sin(2 * pi * t / 4): right end after one second, centre after
    // two, left end after three. At 401 s a hundred whole periods have passed, so it must equal
    // the value at 1 s and shows that long runs do not drift.
    for (Case c : {Case{0, 0}, Case{1, 2}, Case{2, 0}, Case{3, -2}, Case{4, 0}, Case{401, 2}})
        EXPECT_NEAR(s.OffsetAt(c.t), c.offset, 1e-4f) << c.t;
    EXPECT_NEAR((Sway{2.0f, 4.0f, 0.25f}.OffsetAt(0.0f)), 2.0f, 1e-4f) << "a quarter swing ahead starts at the right";
    // 7 units ahead at 7 units a second is one second on.
    EXPECT_NEAR(s.OffsetWhenReached(0.0f, 7.0f, 7.0f), 2.0f, 1e-4f);
    // No amplitude gives exactly zero whatever the phase.
    EXPECT_EQ((Sway{0.0f, 4.0f, 0.5f}.OffsetAt(1.0f)), 0.0f);
    // A zero period also means no swing. The level parser refuses one, but the struct can still
    // hold it, and the formula would divide by it.
    EXPECT_EQ((Sway{2.0f, 0.0f, 0.5f}.OffsetAt(1.0f)), 0.0f);
}

TEST_F(TrackFixture, Sway_ObjectsSwingOnTheRunClockAndStillOnesStay) {
    struct Case {
        const char* kind;
        const char* settings;
        bool sways;
    };
    // Each kind that can sway appears with a swing, and two of them appear again without one to
    // show that the swing comes from the settings and not from the kind.
    const Case cases[] = {
        {"mine", R"({"sway": {"amplitude": 1.5, "period": 2}})", true},
        {"spikes", R"({"length": 2, "sway": {"amplitude": 1.5, "period": 2}})", true},
        {"building", R"({"health": 8, "sway": {"amplitude": 1.5, "period": 2}})", true},
        {"mine", "{}", false},
        {"building", R"({"health": 8})", false},
    };
    for (const Case& c : cases) {
        StartTrack(std::string(R"({"kind": ")") + c.kind + R"(", "distance": 60, "offset": 1, "settings": )" +
                   c.settings + "}");
        std::vector<SwayScript*> swaying = All<SwayScript>();
        // An object without a swing must not carry a SwayScript at all, so the count is the check
        // for the still cases and they need nothing further.
        ASSERT_EQ(swaying.size(), c.sways ? 1u : 0u) << c.kind << " " << c.settings;
        if (!c.sways) {
            // The loop starts a new track per case inside one test, so the scene and the static
            // run flags have to be cleared here. Otherwise All<SwayScript>() could find the last
            // case's object, and isGame would already be true when the next case checks the time
            // before the run.
            SceneManager::Shutdown();
            SA::Hide::Reset();
            continue;
        }
        SwayScript* s = swaying.front();
        Step(30);
        EXPECT_EQ(s->runSeconds(), 0.0f) << "nothing moves before the run: " << c.kind;
        EXPECT_NEAR(s->transform()->position().x, 1.0f, 1e-4f) << c.kind;
        // This flag starts the run clock; the 30 frames stepped before it must not count towards
        // the swing.
        SA::Hide::isGame = true;
        Step(30);  // half a second: a quarter swing of two seconds, at the right end
        EXPECT_NEAR(s->runSeconds(), 0.5f, 1e-4f) << c.kind;
        // The position is one frame behind the clock that is read after the step, so the offset is
        // taken for the time 1/60 s earlier.
        EXPECT_NEAR(s->transform()->position().x, 1.0f + s->sway.OffsetAt(s->runSeconds() - 1.0f / 60.0f), 1e-3f)
            << c.kind;
        // Placed at offset 1 with amplitude 1.5, the object swings between 2.5 and -0.5. One frame
        // short of the quarter swing it stands at about 2.498, which the tolerance allows for.
        EXPECT_NEAR(s->transform()->position().x, 2.5f, 0.02f) << c.kind;
        Step(60);  // another half swing: at the left end
        EXPECT_NEAR(s->transform()->position().x, -0.5f, 0.02f) << c.kind;
        EXPECT_NEAR(s->transform()->position().z, 60.0f, 1e-4f) << "it swings across, never along";
        // A building's floors and their debris go with it.
        for (BruchScript* floor : s->gameObject()->GetComponentsInChildren<BruchScript>())
            for (const Ref<Transform>& chunk : floor->debris->pieces)
                if (chunk) EXPECT_NEAR(chunk->position().x, s->transform()->position().x, 1.0f) << c.kind;
        SceneManager::Shutdown();
        SA::Hide::Reset();
    }
}

TEST_F(TrackFixture, Sway_TheVolumeMovesWithTheObject) {
    // A character waiting beside the mine's placed spot is hit when the swing arrives, not before.
    PlayerScript* p =
        StartTrack(R"({"kind": "mine", "distance": 20, "settings": {"sway": {"amplitude": 2.5, "period": 4}}})");
    MineScript* mine = All<MineScript>().front();
    p->SetHealth(40 - p->health);
    // The character stands at the mine's distance but at x 2.5, the right end of the swing, so
    // only the sideways movement can bring the two together.
    PlaceCharacter(p, 20.0f, 2.5f);
    // The run has not started, so these frames pass with the mine at its placed spot, where it
    // must not reach the character.
    Step(10);
    EXPECT_FALSE(mine->fired()) << "the mine is still at the centre line";
    SA::Hide::isGame = true;
    Step(20);  // a third of a second: about 1.2 units on
    EXPECT_FALSE(mine->fired());
    // The clock is now at 1.33 s. The right end of a four-second swing lies at 1 s, so the mine
    // has been all the way out to the character.
    StepSeconds(1.0);
    EXPECT_TRUE(mine->fired());
    EXPECT_EQ(p->health, 20);
    // It stops where it went off.
    SwayScript* s = SwayScript::Of(*mine->gameObject());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->held());
    // Compared exactly below, because a held object is not moved at all. One second is a quarter
    // of the period, enough for a swing that was still running to show a clear difference.
    const float x = s->transform()->position().x;
    StepSeconds(1.0);
    EXPECT_EQ(s->transform()->position().x, x);
}

TEST_F(TrackFixture, Sway_ABuildingStopsWhereTheFirstBlowMeetsIt) {
    PlayerScript* p = StartTrack(
        R"({"kind": "building", "distance": 20, "settings": {"health": 12, "sway": {"amplitude": 2.5, "period": 4}}})");
    BuildingScript* b = All<BuildingScript>().front();
    SwayScript* s = SwayScript::Of(*b->gameObject());
    ASSERT_NE(s, nullptr);
    // Half a unit short of the building and at the right end of its swing, so the character meets
    // it only when it comes across.
    PlaceCharacter(p, 19.5f, 2.5f);
    SA::Hide::isGame = true;
    // The right end is reached after 1 s, which leaves 0.2 s for the blow to land.
    StepSeconds(1.2);
    EXPECT_TRUE(s->held()) << "the swing reached the character and the first blow landed";
    // Only some loss of health is asked for, so the test does not depend on the strength or the
    // number of blows.
    EXPECT_LT(b->health, 12);
    const float x = s->transform()->position().x;
    StepSeconds(0.5);
    // The hold must last: half a second after the blow the building still stands at exactly the
    // same x.
    EXPECT_EQ(s->transform()->position().x, x);
}
