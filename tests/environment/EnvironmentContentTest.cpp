// The environment's content: the level kinds it adds, and the dressing of the real game scene.
#include <gtest/gtest.h>

#include <string>

#include "content/GameContent.h"
#include "content/environment/EnvironmentKinds.h"
#include "content/environment/EnvironmentTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Bounds.h"
#include "engine/render/ParticleSystem.h"
#include "game/environment/CheckWater.h"
#include "game/environment/CloudScript.h"
#include "game/environment/CloudSet.h"
#include "game/environment/EnvCheck.h"
#include "game/environment/EnvParticle.h"
#include "game/environment/WindScript.h"
#include "tests/gameplay/RunFixture.h"

using engine::Bounds;
using engine::BoxCollider;
using engine::GameObject;
using engine::Ref;
using engine::Resources;
using engine::Scene;
using engine::SceneManager;

namespace {
// Checks environment content from two sides: small levels parsed or built inside the run fixture,
// and the complete game scene loaded at build index 1. SetUp registers the environment's templates
// and level kinds after the base fixture is ready. The two tests that load the real scene clear
// those templates and register the full content instead, then wait in LoadGameScene until the
// character and level exist. The tests share static state, above all DebugScript::env, which has
// to be set before a scene's objects start for their dressing to follow it.
class EnvironmentContentTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        EnvironmentTemplates::Register();
        EnvironmentKinds::Register();
    }
    // Wraps the given objects in a minimal level with a straight 100-unit track and returns the
    // parser's error, or an empty string when the level is accepted. The object under test is
    // first in the list, so its errors carry the path objects[0].
    static std::string Refusal(const std::string& objects) {
        LevelFile level;
        std::string error;
        bool ok = LevelFile::Parse(R"({"points": [[0,0,0],[0,0,100]], "objects": [)" + objects + "]}", "Test.json",
                                   level, error);
        return ok ? std::string() : error;
    }
    // Returns the first match in the order of the loaded scenes and their objects, or null. The
    // scene keeps ownership, so a pointer must not be used after its scene has been reloaded; look
    // the name up again instead.
    static GameObject* Named(const std::string& name) {
        for (Scene* s : SceneManager::LoadedScenes())
            for (auto& o : s->objects())
                if (o->name == name) return o.get();
        return nullptr;
    }
    // The load returns before the character and the level are ready, so this steps up to 600
    // frames until the player, the manager and the manager's level are all set. It returns null if
    // they never are, so callers must check the result before using it.
    PlayerScript* LoadGameScene() {
        SceneManager::LoadSceneImmediate(1);
        for (int i = 0; i < 600; ++i) {
            if (PlayerScript::scr && GameManager::scr && GameManager::scr->lvl) return PlayerScript::scr.get();
            Step();
        }
        return nullptr;
    }
};
}  // namespace

TEST_F(EnvironmentContentTest, LevelKindsRefuseBadSettingsNamingTheField) {
    struct Case {
        const char* object;
        const char* field;  // empty: accepted
    };
    const Case cases[] = {
        {R"({"kind": "water", "distance": 10})", ""},
        {R"({"kind": "water", "distance": 10, "settings": {"width": 30, "length": 12}})", ""},
        {R"({"kind": "water", "distance": 10, "settings": {"width": 0}})", "objects[0].settings.width"},
        {R"({"kind": "water", "distance": 10, "settings": {"length": "long"}})", "objects[0].settings.length"},
        {R"({"kind": "decoration", "distance": 10, "offset": -14, "settings": {"look": "pine", "scale": 2}})", ""},
        {R"({"kind": "decoration", "distance": 10, "settings": {"look": "castle"}})", "objects[0].settings.look"},
        {R"({"kind": "decoration", "distance": 10, "settings": {"scale": 0}})", "objects[0].settings.scale"},
    };
    // The refusal is matched by the field path it contains, not by its whole text, so the wording
    // may change but the path may not. An accepted object has to leave no error at all.
    for (const Case& c : cases) {
        std::string error = Refusal(c.object);
        if (*c.field == 0)
            EXPECT_EQ(error, "") << c.object;
        else
            EXPECT_NE(error.find(c.field), std::string::npos) << c.object << " -> " << error;
    }
}

TEST_F(EnvironmentContentTest, PlacedDecorationObeysTheSwitchAndWaterIsATaggedTrigger) {
    // Set before the level is built, because dressing reads the switch when it starts.
    DebugScript::env = false;
    MakeLevel(R"({"points": [[0,0,0],[0,0,200]], "objects": [
        {"kind": "decoration", "distance": 30, "offset": -12, "settings": {"look": "rock", "scale": 1.5}},
        {"kind": "water", "distance": 60, "offset": 2, "settings": {"width": 10, "length": 6}}]})",
              1);
    AddSpawner(1);
    AddSettings();
    AddCharacter();
    Step(2);
    GameObject* rock = Named("DecorationRock");
    ASSERT_NE(rock, nullptr);
    EXPECT_NE(rock->GetComponent<EnvCheck>(), nullptr);
    EXPECT_FALSE(rock->activeSelf());
    // The track runs straight along z, so the offset of -12 becomes the world x.
    EXPECT_NEAR(rock->transform()->position().x, -12.0f, 0.01f);
    EXPECT_NEAR(rock->transform()->lossyScale().y, 1.5f, 1e-4f);

    GameObject* water = Named("Water");
    ASSERT_NE(water, nullptr);
    EXPECT_TRUE(water->activeSelf());  // water is a hazard, not dressing
    EXPECT_EQ(water->tag, "Water");
    auto* box = water->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    // The settings come out as world sizes: width 10 across the track in x, length 6 along it in
    // z, with the centre at distance 60.
    Bounds b = box->bounds();
    EXPECT_NEAR(b.size().x, 10.0f, 0.01f);
    EXPECT_NEAR(b.size().z, 6.0f, 0.01f);
    EXPECT_NEAR(b.center.z, 60.0f, 0.01f);
}

TEST_F(EnvironmentContentTest, GameSceneIsDressed) {
    Resources::Clear();  // the fixture's templates make way for the whole game's
    RegisterContent(ContentOptions{});
    PlayerScript* p = LoadGameScene();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(CloudScript::scr);
    EXPECT_EQ(CloudScript::scr->transform()->childCount(), CloudScript::kCloudCount);
    EXPECT_EQ(CloudScript::scr->prefCloud.size(), 3u);

    GameObject* sets = Named("CloudSets");
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(sets->GetComponent<CloudSet>()->tr.size(), 3u);
    EXPECT_TRUE(sets->activeSelf());

    ASSERT_TRUE(WindScript::scr);
    EXPECT_TRUE(WindScript::scr->ps);
    EXPECT_FALSE(WindScript::scr->ps->isPlaying());

    GameManager* gm = GameManager::scr.get();
    // Walks over pointers to the manager's own references, so each effect is checked for being
    // wired, for having a particle system, and for being idle until something triggers it.
    for (const Ref<EnvParticle>* e : {&gm->fireEffet, &gm->erdeEffet, &gm->waterEffet}) {
        ASSERT_TRUE(*e);
        ASSERT_TRUE((*e)->ps);
        EXPECT_FALSE((*e)->ps->isPlaying());
        EXPECT_FALSE((*e)->following());
    }
    // Two references to one shared effect would pass the loop above, so fire and water are also
    // compared with each other.
    EXPECT_NE(gm->fireEffet.get(), gm->waterEffet.get());
    EXPECT_EQ(p->gameObject()->GetComponents<CheckWater>().size(), 1u);
}

TEST_F(EnvironmentContentTest, DressingSwitchedOffShowsNoIslandsOrCloudFieldsAfterTheReload) {
    Resources::Clear();  // the fixture's templates make way for the whole game's
    RegisterContent(ContentOptions{});
    ASSERT_NE(LoadGameScene(), nullptr);
    ASSERT_TRUE(Named("Scenery")->activeSelf());
    DebugScript::env = false;
    // This load is carried out during the following steps, unlike LoadSceneImmediate. The switch
    // is already off by then, so the new scenery starts with it off, and both objects are looked
    // up afresh.
    SceneManager::LoadScene(1);
    Step(2);
    GameObject* scenery = Named("Scenery");
    ASSERT_NE(scenery, nullptr);
    EXPECT_FALSE(scenery->activeSelf());
    EXPECT_FALSE(Named("CloudSets")->activeSelf());
    // The sky is not dressing: the cloud ring keeps turning.
    ASSERT_TRUE(CloudScript::scr);
    EXPECT_TRUE(CloudScript::scr->gameObject()->activeInHierarchy());
}
