// Buildings: floors built from health, bursts bottom first as health falls, floors sliding
// down, the break, the fever burst of a whole group, and the debris.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh.h"
#include "game/track/BruchScript.h"
#include "game/track/BuildingScript.h"
#include "game/track/FlyingDebris.h"
#include "tests/support/TrackFixture.h"

using engine::Application;
using engine::Collider;
using engine::Random;
using engine::Ref;
using engine::Rgba;
using engine::SceneManager;
using engine::Transform;
using engine::Vec3;

namespace {
class BuildingTest : public TrackFixture {
protected:
    // Lays a group of count buildings 40 along the track and returns the first one found, or null
    // when none was made. A second call in the same test needs the scene shut down first, or the
    // old building could be found instead.
    BuildingScript* StartWithBuilding(int health, int count = 1) {
        player = StartTrack(R"({"kind": "building", "distance": 40, "settings": {"health": )" + std::to_string(health) +
                            R"(, "count": )" + std::to_string(count) + "}}");
        auto all = All<BuildingScript>();
        return all.empty() ? nullptr : all.front();
    }
    // The health at which each standing floor bursts, bottom floor first, in the order of stage.
    static std::vector<int> Thresholds(const BuildingScript* b) {
        std::vector<int> t;
        for (const auto& f : b->stage) t.push_back(f->health);
        return t;
    }
    PlayerScript* player = nullptr;
};
}  // namespace

TEST_F(BuildingTest, FloorsComeFromHealthWithThresholdsFromTheBottom) {
    struct Case {
        int health;
        std::vector<int> thresholds;
    };
    // Each floor stands for four health, counted down from the total, and the last threshold stops
    // at 0. So 10 gives 6, 2 and then 0 instead of -2, while 13 leaves a fourth floor for the
    // single point above 12.
    const Case cases[] = {{10, {6, 2, 0}}, {8, {4, 0}}, {4, {0}}, {13, {9, 5, 1, 0}}};
    for (const Case& c : cases) {
        BuildingScript* b = StartWithBuilding(c.health);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(Thresholds(b), c.thresholds) << c.health;
        ASSERT_EQ(b->v3s.size(), c.thresholds.size());
        for (size_t p = 0; p < b->stage.size(); ++p)
            EXPECT_NEAR(b->stage[p]->transform()->localPosition().y, 0.25f * p + 0.0625f, 1e-5f) << c.health;
        EXPECT_EQ(b->txt->text, std::to_string(c.health));
        EXPECT_EQ(b->txt2->text, std::to_string(c.health));
        // Empties the scene and the shared game state, so the next case finds only its own
        // building.
        SceneManager::Shutdown();
        SA::Hide::Reset();
    }
}

TEST_F(BuildingTest, EditorHealthZeroRollsTwoToFiftyNine) {
    int lowest = 100, highest = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Random::InitState(seed);
        BuildingScript* b = StartWithBuilding(0);
        ASSERT_NE(b, nullptr);
        lowest = std::min(lowest, b->health);
        highest = std::max(highest, b->health);
        // A quarter of the health, rounded up: 2 gives one floor, 59 gives (59 + 3) / 4 = 15.
        EXPECT_EQ(static_cast<int>(b->stage.size()), (b->health + 3) / 4) << b->health;
        SceneManager::Shutdown();
        SA::Hide::Reset();
    }
    EXPECT_GE(lowest, 2);
    EXPECT_LE(highest, 59);
    // Guards against a roll that ignores the seed: a constant health within the range would pass
    // the two checks above.
    EXPECT_LT(lowest, highest);
}

TEST_F(BuildingTest, DamageBurstsTheBottomFloorAtSixTwoAndZeroAndTheRestSlideDown) {
    BuildingScript* b = StartWithBuilding(10);
    // A copy of the floors in their first order, because stage loses its front entry as floors
    // burst.
    std::vector<BruchScript*> floors;
    for (const auto& f : b->stage) floors.push_back(f.get());
    std::vector<int> burstAt;
    for (int hit = 0; hit < 10; ++hit) {
        // Taken before the hit, as it also names the floor that must go: with 3 standing the index
        // is 3 - 3 = 0, the bottom one, then 1, then 2.
        const size_t before = b->stage.size();
        b->GetDamage(1);
        if (b->stage.size() < before) {
            burstAt.push_back(b->health);
            // Bottom floor first.
            EXPECT_TRUE(floors[3 - before]->bruch);
            // Gives the remaining floors time to finish sliding before their heights are compared
            // with the slots.
            StepSeconds(0.5);
            for (size_t p = 0; p < b->stage.size(); ++p)
                EXPECT_NEAR(b->stage[p]->transform()->localPosition().y, b->v3s[p].y, 1e-3f) << "slides to slot " << p;
        }
    }
    EXPECT_EQ(burstAt, (std::vector<int>{6, 2, 0}));
    EXPECT_TRUE(b->broken());
    EXPECT_FALSE(b->col->enabled());
    EXPECT_EQ(b->txt->text, "0");
    EXPECT_EQ(b->v3s.size(), 3u) << "slots never shrink";
}

TEST_F(BuildingTest, SingleFloorBurstsOnlyAtZeroInTheSameCallAsTheBreak) {
    BuildingScript* b = StartWithBuilding(4);
    BruchScript* floor = b->stage.front().get();
    // Three hits leave 1 health, still above the only threshold, 0.
    for (int i = 0; i < 3; ++i) b->GetDamage(1);
    EXPECT_FALSE(floor->bruch);
    EXPECT_FALSE(b->broken());
    b->GetDamage(1);
    EXPECT_TRUE(floor->bruch);
    EXPECT_TRUE(b->broken());
}

TEST_F(BuildingTest, DisplayTintRunsFromGreenToRedAndFadesAfterTheBreak) {
    EXPECT_EQ(BuildingScript::HealthColor(0), Rgba::HSVToRGB(130.0f / 360.0f, 0.75f, 1));
    EXPECT_EQ(BuildingScript::HealthColor(40), Rgba::HSVToRGB(0, 0.75f, 1));
    // Past 40 the hue stays at red, so 90 looks the same as 40.
    EXPECT_EQ(BuildingScript::HealthColor(90), Rgba::HSVToRGB(0, 0.75f, 1));
    BuildingScript* b = StartWithBuilding(2);
    Rgba c = b->healthBack->material()->color;
    // Only the tint is compared; the backdrop's own transparency is taken out.
    c.a = 1;
    EXPECT_EQ(c, BuildingScript::HealthColor(2));
    b->GetDamage(2);
    EXPECT_FLOAT_EQ(b->displayAlpha(), 1.0f);
    StepSeconds(0.25);
    // The fade lasts about half a second: half is left after 0.25, and the next wait, to 0.55 in
    // all, takes it past the end.
    EXPECT_NEAR(b->displayAlpha(), 0.5f, 0.05f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(b->displayAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(b->txt->color.a, 0.0f);
}

TEST_F(BuildingTest, DisplayFollowsTheTopFloorAndStaysWhenNoneStands) {
    BuildingScript* b = StartWithBuilding(8);
    StepSeconds(2.0);
    // The display aims two units above the highest standing floor, which is the last entry of
    // stage.
    const Vec3 top = b->stage.back()->transform()->position() + Vec3::up() * 2.0f;
    EXPECT_LT(Vec3::Distance(b->trHealth->position(), top), 0.05f);
    // The display creeps the last fractions of a millimetre for a while, then settles.
    for (int i = 0; i < 120 && !b->updateResting(); ++i) Step();
    EXPECT_TRUE(b->updateResting()) << "settled, it waits without a call";
    EXPECT_TRUE(b->stage.back()->updateResting()) << "so do its floors";
    b->GetDamage(4);  // the bottom bursts; the top floor slides down a storey
    // Damage has to wake a building that had settled, or the display would stay at the old height.
    EXPECT_FALSE(b->updateResting());
    StepSeconds(2.0);
    const Vec3 lower = b->stage.back()->transform()->position() + Vec3::up() * 2.0f;
    EXPECT_LT(lower.y, top.y - 0.5f);
    EXPECT_LT(Vec3::Distance(b->trHealth->position(), lower), 0.05f);
    // The second four take the health from 8 to 0, so no floor is left to follow and the display
    // must keep its place.
    b->GetDamage(4);
    const Vec3 held = b->trHealth->position();
    StepSeconds(1.0);
    EXPECT_EQ(b->trHealth->position(), held);
}

TEST_F(BuildingTest, FloorsShareTheOneBuildingMaterialAndDebrisTakesTheFloorColour) {
    BuildingScript* b = StartWithBuilding(12);
    Step();
    for (const auto& f : b->stage) {
        EXPECT_EQ(f->mr->sharedMaterial(), TrackLook::BuildingMaterials()[0]);
        for (const auto& chunk : f->mrs) EXPECT_EQ(chunk->sharedMaterial(), f->mr->sharedMaterial());
    }
}

TEST_F(BuildingTest, BurstFloorThrowsItsDebrisThatShrinksAwayInTwoSeconds) {
    BuildingScript* b = StartWithBuilding(4);
    BruchScript* floor = b->stage.front().get();
    const std::vector<Ref<Transform>>& chunks = floor->debris->pieces;
    // Positions are copied before the burst, since chunks refers to the live pieces that are about
    // to fly.
    std::vector<Vec3> start;
    for (const auto& chunk : chunks) start.push_back(chunk->position());
    // Bursts the floor directly, without going through the building's health.
    floor->Bruch(1);
    floor->Bruch(1);  // a second burst does nothing more
    EXPECT_FALSE(floor->mr->enabled());
    EXPECT_TRUE(floor->parentObject->activeSelf());
    for (const auto& chunk : chunks) EXPECT_TRUE(chunk->gameObject()->activeSelf());
    StepSeconds(1.0);
    int moved = 0;
    for (size_t i = 0; i < chunks.size(); ++i) moved += Vec3::Distance(chunks[i]->position(), start[i]) > 0.5f;
    EXPECT_EQ(moved, static_cast<int>(chunks.size()));
    // One second is half of the two-second shrink, so the scale is about half.
    EXPECT_NEAR(chunks[0]->localScale().x, 0.5f, 0.03f);
    // Brings the total to 2.05 seconds, just past the end, when the floor has switched itself off.
    StepSeconds(1.05);
    EXPECT_FALSE(floor->gameObject()->activeSelf());
    EXPECT_FALSE(floor->shrinking());
}

TEST_F(BuildingTest, BurstDebrisOnlyShowsItDrawsNothingFromTheGameAndStaysPutWhenNothingIsDrawn) {
    for (bool batch : {false, true}) {
        BuildingScript* b = StartWithBuilding(8);
        BruchScript* floor = b->stage.front().get();
        const std::vector<Ref<Transform>>& chunks = floor->debris->pieces;
        // Without colliders the flying chunks cannot push or trigger anything in the game.
        EXPECT_EQ(floor->gameObject()->GetComponentsInChildren<Collider>(true).size(), 0u) << batch;
        Application::isBatchMode = batch;
        // Seeded after the building is laid and right before the burst, so a draw made by the
        // burst or by the frames after it would shift the value read below.
        Random::InitState(5);
        const Vec3 start = chunks[0]->position();
        b->GetDamage(4);  // bursts the bottom floor
        ASSERT_TRUE(floor->bruch);
        StepSeconds(0.5);
        // The game's stream goes on as if the burst had not been.
        const uint64_t next = Random::NextBits();
        Random::InitState(5);
        EXPECT_EQ(next, Random::NextBits()) << batch;
        // Drawn, the chunks fly; in a run that draws nothing they are never moved.
        EXPECT_EQ(Vec3::Distance(chunks[0]->position(), start) > 0.3f, !batch) << batch;
        // The flag is static and outlives the scene, so it is put back before the next pass or
        // test.
        Application::isBatchMode = false;
        SceneManager::Shutdown();
        SA::Hide::Reset();
    }
}

TEST_F(BuildingTest, FeverBurstKeepsAQuarterOfTheDebris) {
    BuildingScript* b = StartWithBuilding(4);
    BruchScript* floor = b->stage.front().get();
    b->DestroyDirect();
    int kept = 0;
    for (const auto& chunk : floor->debris->pieces) kept += chunk->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(kept, 2);  // chunks 0 and 4 of 8
    EXPECT_TRUE(b->stage.empty());
    EXPECT_TRUE(b->broken());
}

TEST_F(BuildingTest, DestroyDirectOnABrokenBuildingStillLetsTheCharacterRunOn) {
    BuildingScript* b = StartWithBuilding(2);
    b->GetDamage(2);
    ASSERT_TRUE(b->broken());
    player->Move(false);
    // Sets up a character that has stopped and is still striking, although the building is already
    // broken.
    player->anim->SetBool("attack", true);
    ASSERT_TRUE(player->isAlive());
    // There are no floors left to burst here, yet the call must still end the attack and set the
    // character running; an early return for broken buildings would leave it standing.
    b->DestroyDirect();
    EXPECT_FALSE(player->anim->GetBool("attack"));
    EXPECT_TRUE(player->isMovingNormally());
}

TEST_F(BuildingTest, GroupMembersKnowEachOther) {
    StartWithBuilding(10, 2);
    auto all = All<BuildingScript>();
    ASSERT_EQ(all.size(), 2u);
    // The list includes the building itself, hence 2 and not 1.
    for (BuildingScript* b : all) EXPECT_EQ(b->allBuildings.size(), 2u);
}
