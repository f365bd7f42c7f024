// Portals, fusion records and monster stages: the form follows the slots, the stage follows
// health, and the top stage of an element form sets the world's zone and effect.
#include "content/track/TrackTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ParticleSystem.h"
#include "game/environment/EnvParticle.h"
#include "game/environment/ZoneChanger.h"
#include "game/gameplay/PortalScript.h"
#include "game/gameplay/PortalTrigger.h"
#include "tests/support/TrackFixture.h"

using engine::Animator;
using engine::GameObject;
using engine::Instantiate;
using engine::ParticleSystem;
using engine::Resources;
using engine::SceneManager;

namespace {
using Zone = ZoneChanger::Zone;

// Fixture for form and stage changes. StartWithPortal sets up the track, the portal and the three
// element effects, PassGate sends the character through one gate, and Shown and VisibleSkins
// report which skins are switched on afterwards. Health is set in two ways: SetHealth adds a
// difference and runs the stage check, while writing the health field leaves the shown skin as it
// is until a gate is passed.
class FusionTest : public TrackFixture {
protected:
    // A level with a two-gate portal at z 20 (gates at x -2 and +2), and the element effects
    // the stage check switches.
    PlayerScript* StartWithPortal(const char* leftKind, const char* rightKind) {
        // The two names are spliced into the JSON list, so "Fire" and "Water" give "gates":
        // ["Fire", "Water"]. The first name is the gate at x -2, the second the one at +2.
        PlayerScript* p = StartTrack(std::string(R"({"kind": "portal", "distance": 20, "settings": {"gates": [")") +
                                     leftKind + R"(", ")" + rightKind + R"("]}})");
        GameManager* gm = GameManager::scr.get();
        for (auto* slot : {&gm->fireEffet, &gm->erdeEffet, &gm->waterEffet}) {
            GameObject* fx = Create("Effect");
            // The effects must not start by themselves, so that one found running was switched on
            // by the code under test or by the test.
            fx->AddComponent<ParticleSystem>()->main.playOnAwake = false;
            auto* e = fx->AddComponent<EnvParticle>();
            e->ps = fx->GetComponent<ParticleSystem>();
            *slot = e;
        }
        Step();
        return p;
    }
    // The character is put down 6 units before the portal and then on it, so it arrives from
    // outside. The sign of x picks the gate, and z 20 is fixed, so a portal elsewhere needs its
    // own placing.
    void PassGate(PlayerScript* p, float x) {
        PlaceCharacter(p, 14.0f, x);
        PlaceCharacter(p, 20.0f, x);
        Step();
    }
    // Gives the indices of the active skins in the current form, where index 2 is the top stage.
    // Without a current form the list is empty, which fails a comparison with an expected stage.
    static std::vector<int> Shown(const PlayerScript* p) {
        std::vector<int> shown;
        if (!p->currentFus) return shown;
        for (size_t i = 0; i < p->currentFus->skin.size(); ++i)
            if (p->currentFus->skin[i]->activeSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    // Counts over the records of every form, not just the current one, so a skin left on by the
    // previous form shows up here though Shown would miss it.
    static int VisibleSkins(const PlayerScript* p) {
        int n = 0;
        for (const auto& f : p->fusion)
            for (const auto& s : f.skin) n += s->activeSelf() ? 1 : 0;
        return n;
    }
    static ZoneChanger* Zones() { return ZoneChanger::scr.get(); }
};
}  // namespace

TEST_F(FusionTest, CreateVariationsMakesFifteenOrderedRecordsAndKeepsExistingOnes) {
    GameObject* go = Create("Character");
    go->SetActive(false);
    auto* p = go->AddComponent<PlayerScript>();
    p->fusion.clear();
    PlayerScript::Fusion kept;
    kept.name = "Human+Fire";
    kept.fus1 = PortalFusion::Human;
    kept.fus2 = PortalFusion::Fire;
    kept.skin.push_back(Create("KeptSkin"));
    p->fusion.push_back(kept);
    p->CreateVariations();
    // The second call must add nothing. Five kinds paired without regard to order, a kind with
    // itself included, give 5 * 6 / 2 = 15 records.
    p->CreateVariations();
    ASSERT_EQ(p->fusion.size(), 15u);
    EXPECT_EQ(p->fusion[0].name, "Human+Fire");
    // The record put in beforehand keeps its place at the front and its one skin, and the
    // generated ones follow it without a second Human+Fire.
    EXPECT_EQ(p->fusion[0].skin.size(), 1u);
    EXPECT_EQ(p->fusion[1].name, "Human+Human");
    EXPECT_EQ(p->fusion.back().name, "Water+Water");
    // The lower kind comes first in each record, so a pair exists in one order and a lookup has to
    // sort its two slots the same way.
    for (const auto& f : p->fusion) EXPECT_LE(static_cast<int>(f.fus1), static_cast<int>(f.fus2)) << f.name;
}

TEST_F(FusionTest, FireGateFusesBothGatesVanishAndTheDesignEventIsRecorded) {
    PlayerScript* p = StartWithPortal("Fire", "Water");
    ASSERT_EQ(p->currentFus->name, "Human+Human");
    PassGate(p, -2.0f);
    ASSERT_TRUE(p->currentFus);
    EXPECT_EQ(p->currentFus->name, "Human+Fire");
    EXPECT_EQ(p->myFusions[0], PortalFusion::Human);
    EXPECT_EQ(p->myFusions[1], PortalFusion::Fire);
    EXPECT_EQ(EventLog::Count("analytics", "God:Fire"), 1u);
    PortalScript* portal = All<PortalScript>().front();
    EXPECT_FALSE(portal->activ);
    auto gates = portal->gameObject()->GetComponentsInChildren<PortalTrigger>(false);
    ASSERT_EQ(gates.size(), 2u);
    // Both gates are set to scale, including the one the character did not touch.
    for (PortalTrigger* g : gates) EXPECT_TRUE(g->scale);
    // The gates swell, then flatten to -0.01 of height, and stay so.
    StepSeconds(3.0);
    for (PortalTrigger* g : gates) {
        EXPECT_EQ(g->index(), 3);
        EXPECT_NEAR(g->transform()->localScale().y, -0.01f, 1e-4f);
    }
    // The other gate of the spent portal does nothing.
    const int health = p->health;
    PassGate(p, 2.0f);
    EXPECT_EQ(p->myFusions[1], PortalFusion::Fire);
    EXPECT_EQ(p->health, health);
    EXPECT_EQ(EventLog::Count("analytics", "God:Water"), 0u);
}

TEST_F(FusionTest, HumanGateSetsHealthToFiveAndShowsHumanStageZero) {
    PlayerScript* p = StartWithPortal("Human", "Fire");
    p->SetHealth(40 - p->health);
    PassGate(p, 2.0f);  // the fire form first, at stage 1
    ASSERT_EQ(p->currentFus->name, "Human+Fire");
    // The first scene is torn down and the static state reset so that a second one can start
    // within the same test. The old p must not be used after this, hence the new assignment below.
    SceneManager::Shutdown();
    SA::Hide::Reset();

    p = StartWithPortal("Human", "Fire");
    // The field is written directly, so no stage check runs before the gate. The human gate then
    // replaces the 40 with 5 instead of adding to it.
    p->health = 40;
    PassGate(p, -2.0f);
    EXPECT_EQ(p->health, 5);
    EXPECT_EQ(p->currentFus->name, "Human+Human");
    EXPECT_EQ(Shown(p), std::vector<int>{0});
    EXPECT_EQ(VisibleSkins(p), 1);
    EXPECT_EQ(p->currentMonsterStage(), 0);
    // The character's animator has to be the one on the skin now shown, or later parameters would
    // drive a hidden skin.
    EXPECT_EQ(p->anim.get(), p->currentFus->skin[0]->GetComponentInChildren<Animator>(true));
}

TEST_F(FusionTest, ThunderAtSixtyShowsSkinTwoThenSixtyOneDropsToNormalAtOnce) {
    PlayerScript* p = StartWithPortal("Thunder", "Water");
    GameManager* gm = GameManager::scr.get();
    p->health = 60;
    // Zone and effect are set by hand to something other than normal, so that it can be seen
    // whether the pass touches them.
    Zones()->ChangeZone(Zone::Erde, true);
    gm->erdeEffet->Aktiv(true);
    Step();
    PassGate(p, -2.0f);
    EXPECT_EQ(p->currentFus->name, "Human+Thunder");
    EXPECT_EQ(Shown(p), std::vector<int>{2});
    EXPECT_NEAR(p->psFusion->transform()->localScale().x, 3.25f, 1e-5f);
    // The pass itself changes neither the zone nor the effect.
    EXPECT_EQ(Zones()->currentZone.zone, Zone::Erde);
    EXPECT_TRUE(gm->erdeEffet->following());

    // Passing a gate at 60 shows skin 2, but the stage check in SetHealth at 61 gives stage 1. One
    // more point therefore lowers the skin, and this change of stage also resets the zone and
    // stops the effect.
    p->SetHealth(1);
    EXPECT_EQ(Shown(p), std::vector<int>{1});
    EXPECT_EQ(Zones()->currentZone.zone, Zone::Normal);
    EXPECT_FLOAT_EQ(Zones()->t, 1.0f) << "normal comes back at once";
    EXPECT_FALSE(gm->erdeEffet->following());
}

TEST_F(FusionTest, TopStageOfAnElementFormFadesToItsZone) {
    struct Case {
        const char* gate;
        Zone zone;
    };
    // Heart and Water share one zone and one effect, so four gates lead to three zones.
    const Case cases[] = {
        {"Heart", Zone::Water}, {"Water", Zone::Water}, {"Fire", Zone::Fire}, {"Thunder", Zone::Erde}};
    for (const Case& c : cases) {
        PlayerScript* p = StartWithPortal(c.gate, "Human");
        p->health = 30;
        PassGate(p, -2.0f);
        ASSERT_EQ(p->currentMonsterStage(), 1) << c.gate;
        GameManager* gm = GameManager::scr.get();
        // The gate was passed at 30, in stage 1, so going to 75 is a real change of stage.
        // Starting at the top would leave zone and effect untouched.
        p->SetHealth(75 - p->health);
        EXPECT_EQ(Shown(p), std::vector<int>{2}) << c.gate;
        EXPECT_EQ(Zones()->currentZone.zone, c.zone) << c.gate;
        EXPECT_TRUE(Zones()->fade) << c.gate;
        EXPECT_LT(Zones()->t, 1.0f) << "it fades" << c.gate;
        EnvParticle* expected = c.zone == Zone::Fire   ? gm->fireEffet.get()
                                : c.zone == Zone::Erde ? gm->erdeEffet.get()
                                                       : gm->waterEffet.get();
        EXPECT_TRUE(expected->following()) << c.gate;
        // Counting all three effects catches a second one left running beside the expected one.
        int on = 0;
        for (auto* e : {gm->fireEffet.get(), gm->erdeEffet.get(), gm->waterEffet.get()}) on += e->following() ? 1 : 0;
        EXPECT_EQ(on, 1) << c.gate;
        SceneManager::Shutdown();
        SA::Hide::Reset();
    }
}

TEST_F(FusionTest, HumanFormAtTheTopStageLeavesTheWorldAlone) {
    PlayerScript* p = StartWithPortal("Fire", "Water");
    ASSERT_EQ(p->currentFus->name, "Human+Human");
    // No fade may be under way before the health change, or the check after it could not tell an
    // old fade from a new one.
    Step(30);
    ASSERT_FALSE(Zones()->fade);
    p->SetHealth(80 - p->health);
    EXPECT_EQ(Shown(p), std::vector<int>{2});
    EXPECT_FALSE(Zones()->fade);
    EXPECT_EQ(Zones()->currentZone.zone, Zone::Normal);
    GameManager* gm = GameManager::scr.get();
    EXPECT_FALSE(gm->fireEffet->following() || gm->erdeEffet->following() || gm->waterEffet->following());
}

TEST_F(FusionTest, HealthChangeWithinAStageChangesNothing) {
    PlayerScript* p = StartWithPortal("Fire", "Water");
    PassGate(p, -2.0f);
    p->SetHealth(30 - p->health);
    ASSERT_EQ(p->currentMonsterStage(), 1);
    Animator* before = p->anim.get();
    before->SetBool("attack", true);
    // Water does not belong to stage 1, where a stage check that acted would bring back the normal
    // zone. Its survival shows that nothing ran.
    Zones()->ChangeZone(Zone::Water, true);
    Step(40);
    const float played = before->GetCurrentAnimatorStateInfo(0).normalizedTime;
    ASSERT_GT(played, 0.0f);
    // Health goes from 30 to 40, still stage 1. A rebind would start the clip over and drop its
    // time below the value noted above.
    p->SetHealth(10);
    EXPECT_EQ(p->anim.get(), before);
    EXPECT_TRUE(before->GetBool("attack"));
    EXPECT_GE(before->GetCurrentAnimatorStateInfo(0).normalizedTime, played) << "no rebind";
    EXPECT_EQ(Zones()->currentZone.zone, Zone::Water);
}

TEST_F(FusionTest, StageChangeCarriesTheAnimatorStateToTheNewSkin) {
    PlayerScript* p = StartWithPortal("Fire", "Water");
    PassGate(p, -2.0f);
    Animator* small = p->anim.get();
    small->SetBool("attack", true);
    small->SetFloat("run", 1.0f);
    // The small skin's animator got its values before the change. Each stage has its own animator,
    // so without copying, the new skin would lose the attack and the run.
    p->SetHealth(30 - p->health);
    Animator* big = p->anim.get();
    ASSERT_NE(big, small);
    EXPECT_TRUE(big->GetBool("attack"));
    EXPECT_FLOAT_EQ(big->GetFloat("run"), 1.0f);
}

TEST_F(FusionTest, ABlowPastZeroStopsAtZeroWithOneSkinShown) {
    PlayerScript* p = StartWithPortal("Fire", "Water");
    PassGate(p, -2.0f);
    // The sum would be -5, and health must stop at 0 with a skin still showing.
    p->SetHealth(-p->health - 5);
    EXPECT_EQ(p->health, 0);
    EXPECT_FALSE(p->isAlive());
    EXPECT_EQ(VisibleSkins(p), 1);
}

TEST_F(FusionTest, PassingAnotherElementAtTheTopStageKeepsTheOldZoneUntilTheStageChanges) {
    PlayerScript* p = StartWithPortal("Fire", "Water");
    PassGate(p, -2.0f);
    p->SetHealth(80 - p->health);
    Step(30);
    ASSERT_EQ(Zones()->currentZone.zone, Zone::Fire);
    GameManager* gm = GameManager::scr.get();
    // A second portal further on.
    GameObject* second = Instantiate(Resources::Load("Track/Portal"));
    second->transform()->SetPosition({0, 0, 40});
    // This portal has a single gate and stands at z 40, so the character is placed at 34 and 40 by
    // hand, with x left at its default.
    TrackTemplates::SetPortal(*second, {PortalFusion::Water});
    Step();
    PlaceCharacter(p, 34.0f);
    PlaceCharacter(p, 40.0f);
    Step();
    EXPECT_EQ(p->currentFus->name, "Human+Water");
    // The form is now water but the stage is still the top one, and zone and effect follow a
    // change of stage, not of form.
    EXPECT_EQ(Zones()->currentZone.zone, Zone::Fire);
    EXPECT_TRUE(gm->fireEffet->following());
    EXPECT_FALSE(gm->waterEffet->following());
}
