// A whole level of the shipped game, headless, played by the autopilot through touches only:
// the privacy question, the start tap, the run, the sprint the level file starts, slow motion
// within reach, the enemy's flight over the platforms, the win and the panel that follows.
#include <algorithm>
#include <cstdio>

#include "app/Autopilot.h"
#include "content/GameContent.h"
#include "content/ProcessState.h"
#include "content/track/FinaleLook.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/DebugScript.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerScript.h"
#include "game/gameplay/Settings.h"
#include "game/shell/HapticCooldown.h"
#include "game/shell/SA.h"
#include "game/shell/ShellLinks.h"
#include "game/shell/Values.h"
#include "game/track/EndEnemy.h"
#include "game/track/EndPlatte.h"
#include "game/track/EndWall.h"
#include "services/RunRecord.h"
#include "tests/support/SceneFixture.h"

using engine::Collider;
using engine::InputEvent;
using engine::Material;
using engine::Rgba;
using engine::SceneManager;
using engine::Time;
using engine::Vec3;

class FinaleScenario : public SceneFixture {};

TEST_F(FinaleScenario, AutopilotPlaysLevelOneThroughTheSprintAndTheFlightToAWin) {
    Autopilot pilot(1);
    engine().SetInputFeed([&](std::vector<InputEvent>& events) { pilot.Think(events); });
    RegisterContent(ContentOptions{});
    SceneManager::LoadSceneImmediate(0);

    bool sprinted = false, flew = false;
    float slowest = 1.0f, fastest = 1.0f;
    int platforms = 0;
    bool landed = false;
    for (int frame = 0; frame < 60 * 150 && !pilot.finished(); ++frame) {
        Step();
        if (PlayerScript* p = PlayerScript::scr.get()) sprinted = sprinted || p->isTackleMode();
        if (EndEnemy* e = EndEnemy::scr.get()) flew = flew || e->isFlying();
        landed = landed || EndPlatte::platte;
        if (flew)
            fastest = std::max(fastest, Time::timeScale);
        else
            slowest = std::min(slowest, Time::timeScale);
        if (platforms == 0 && GameManager::scr && GameManager::scr->spawnedEndRoad())
            platforms =
                static_cast<int>(GameManager::scr->spawnedEndRoad()->GetComponentsInChildren<EndPlatte>().size());
    }
    ASSERT_TRUE(pilot.finished());
    EXPECT_TRUE(Values::privacyPolicyAccepted);  // accepted with a tap on the dialog
    EXPECT_EQ(platforms, 100);
    EXPECT_TRUE(sprinted);
    EXPECT_TRUE(flew);
    // Steered over the row, it came down softly on a platform, which decided the win.
    EXPECT_TRUE(landed);
    EXPECT_LE(slowest, 0.26f);  // the approach ran at a quarter speed
    EXPECT_GT(fastest, 1.2f);   // the flight faster than normal
    ASSERT_EQ(RunRecord::levels.size(), 1u);
    EXPECT_EQ(RunRecord::levels[0].number, 1);
    EXPECT_EQ(RunRecord::levels[0].outcome, "win");
    EXPECT_GT(RunRecord::levels[0].finalHealth, 0);
    // The win is saved: the next attempt plays level 2.
    EXPECT_EQ(Values::currentLevel, 1);
}

TEST_F(FinaleScenario, ShippedGameSceneTintsTheEndPlatformsFromTheEndPalette) {
    // The game scene as the game builds it, with no hand-set palette: each platform's body
    // carries the blend of the two palette colours of its ten, and the row is not one colour.
    RegisterContent(ContentOptions{});
    SceneManager::LoadSceneImmediate(1);
    Step(3);
    GameManager* gm = GameManager::scr.get();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->spawnedEndRoad(), nullptr);
    const auto& palette = FinaleLook::EndPalette();
    ASSERT_EQ(gm->endMats, palette);
    std::vector<EndPlatte*> platforms = gm->spawnedEndRoad()->GetComponentsInChildren<EndPlatte>();
    ASSERT_EQ(platforms.size(), 100u);
    int white = 0;
    for (int j : {0, 9, 15, 42, 69, 99}) {
        EndPlatte* p = platforms[static_cast<size_t>(j)];
        ASSERT_GE(p->mr->sharedMaterials.size(), 2u);
        size_t step = static_cast<size_t>(j / 10);
        Rgba want = Rgba::Lerp(palette[step % palette.size()]->color, palette[(step + 1) % palette.size()]->color,
                               static_cast<float>(j % 10) / 10.0f);
        for (const Material* m : {p->mr->sharedMaterials[1].get(), p->mrBody->sharedMaterial().get()}) {
            ASSERT_NE(m, nullptr);
            EXPECT_NEAR(m->color.r, want.r, 1e-5f) << "platform " << j;
            EXPECT_NEAR(m->color.g, want.g, 1e-5f) << "platform " << j;
            EXPECT_NEAR(m->color.b, want.b, 1e-5f) << "platform " << j;
            white += m->color == Rgba::white();
        }
    }
    EXPECT_EQ(white, 0);
}

TEST_F(FinaleScenario, EveryLaunchTheSprintCanGivePassesThroughEachWallItReaches) {
    // From the weakest hit (a sprint at its starting speed of 4, no monster stage: 4 x 0.5 + 6)
    // to the strongest (24 x 0.5 + 3 x 6), with no steering: a flight that gets as far as a
    // wall smashes it instead of sailing over it, and the fastest reaches every wall.
    const float speeds[] = {8.0f, 10.0f, 13.0f, 17.0f, 21.0f, 25.0f, 28.0f, 30.0f};
    RegisterContent(ContentOptions{});
    for (float speed : speeds) {
        SCOPED_TRACE("launch " + std::to_string(speed));
        ResetGameProcessState();
        SceneManager::LoadSceneImmediate(1);
        Step(3);
        GameManager* gm = GameManager::scr.get();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(gm->spawnedEndRoad(), nullptr);
        EndEnemy* enemy = EndEnemy::scr.get();
        ASSERT_NE(enemy, nullptr);
        struct Seen {
            EndWall* wall;
            float z, top;
            bool reached = false;
            float hipY = 0;
        };
        std::vector<Seen> walls;
        for (EndWall* w : gm->spawnedEndRoad()->GetComponentsInChildren<EndWall>()) {
            Collider* box = w->gameObject()->GetComponent<Collider>();
            ASSERT_NE(box, nullptr);
            walls.push_back({w, w->transform()->position().z, box->bounds().max().y});
        }
        ASSERT_EQ(walls.size(), 3u);
        SA::Hide::isGame = true;
        enemy->GetHit(speed);
        for (int frame = 0; frame < 60 * 30 && SA::Hide::isGame; ++frame) {
            Step();
            Vec3 hip = enemy->hip->position();
            for (Seen& w : walls)
                if (!w.reached && hip.z >= w.z) {
                    w.reached = true;
                    w.hipY = hip.y;
                }
        }
        EXPECT_FALSE(SA::Hide::isGame) << "the flight ended the level";
        for (const Seen& w : walls) {
            if (!w.reached) continue;
            Collider* box = w.wall->gameObject()->GetComponent<Collider>();
            EXPECT_FALSE(box->enabled()) << "wall at z " << w.z << " (top " << w.top << ") passed with the hip at "
                                         << w.hipY;
            EXPECT_LT(w.hipY, w.top) << "wall at z " << w.z;
        }
        if (speed == 30.0f)
            for (const Seen& w : walls) EXPECT_TRUE(w.reached) << "wall at z " << w.z;
        std::printf("launch %.0f:", speed);
        for (const Seen& w : walls)
            std::printf(" [z %.0f top %.1f reached %d hipY %.1f]", w.z, w.top, w.reached, w.hipY);
        std::printf("\n");
    }
}
