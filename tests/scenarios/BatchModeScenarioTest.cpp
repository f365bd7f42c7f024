// A run that draws nothing (the command line's --headless) leaves out the work that only
// changes the look of a frame: the cloud fade, the counter's layout, the text cover, the humans'
// idle bob. The game itself must not notice: the same seed plays frame for frame the same game,
// character, health and camera alike, with and without that work. Idle animators that pose only
// what is drawn are set aside, and must read as if they had advanced every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/FindObjects.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "game/environment/CloudScript.h"
#include "game/gameplay/PlayerScript.h"
#include "game/gameplay/PortalTrigger.h"
#include "game/track/BruchScript.h"
#include "game/track/BuildingScript.h"
#include "services/RunRecord.h"
#include "tests/support/GameSession.h"
#include "tests/support/SceneFixture.h"

using engine::Animator;
using engine::Application;
using engine::Camera;
using engine::FindObjectsOfType;
using engine::Scene;
using engine::Vec3;

namespace {
namespace fs = std::filesystem;

struct Played {
    std::vector<float> frames;  // per frame: character position, health, camera position
    size_t levels = 0;
    bool cloudFaded = false;      // some cloud was ever less than solid
    size_t mostSetAside = 0;      // the most animators set aside at once
    std::vector<float> displays;  // every display's height each frame, when resting parts are watched
};

// The floors of every building and the scale of every portal gate, summed; and the height of
// each display over a building, which only shows a number and may rest within a centimetre of
// its mark.
std::vector<float> RestingPartsOf(std::vector<float>& displays) {
    float floors = 0, gates = 0;
    for (BuildingScript* b : FindObjectsOfType<BuildingScript>()) {
        for (const auto& f : b->stage)
            if (f) floors += f->transform()->localPosition().y;
        if (b->trHealth) displays.push_back(b->trHealth->position().y + b->displayAlpha());
    }
    for (PortalTrigger* g : FindObjectsOfType<PortalTrigger>()) gates += g->transform()->localScale().y;
    return {floors, gates};
}

Played Play(const fs::path& data, bool batch, bool passOverResting = true, bool watchResting = false) {
    fs::remove_all(data);
    fs::create_directories(data);
    GameSession::Options o;
    o.dataDir = data.string();
    o.seed = 7;
    o.levels = 2;
    GameSession session(o);
    Application::isBatchMode = batch;
    Scene::passOverResting = passOverResting;
    Played p;
    while (session.Step()) {
        if (PlayerScript* player = PlayerScript::scr.get(); player && player->tr) {
            Vec3 at = player->tr->position();
            p.frames.insert(p.frames.end(), {at.x, at.y, at.z, static_cast<float>(player->health)});
        }
        if (Camera* cam = Camera::main()) {
            Vec3 eye = cam->transform()->position();
            p.frames.insert(p.frames.end(), {eye.x, eye.y, eye.z});
        }
        p.mostSetAside = std::max(p.mostSetAside, Animator::setAsideCount());
        if (watchResting) {
            std::vector<float> parts = RestingPartsOf(p.displays);
            p.frames.insert(p.frames.end(), parts.begin(), parts.end());
        }
        if (CloudScript* clouds = CloudScript::scr.get())
            for (float v : clouds->CloudVisibility()) p.cloudFaded = p.cloudFaded || v < 1.0f;
    }
    EXPECT_TRUE(session.finished());
    Scene::passOverResting = true;
    p.levels = RunRecord::levels.size();
    return p;
}
}  // namespace

class BatchMode : public SceneFixture {};

TEST_F(BatchMode, ComponentsAtRestPlayTheSameGameAsThoseCalledEveryFrame) {
    // Buildings, floors and gates at rest are passed over until they are hit or passed; calling
    // them all every frame instead must not change a single value.
    Played called = Play(fs::path(dataDir) / "called", true, false, true);
    Played resting = Play(fs::path(dataDir) / "resting", true, true, true);
    ASSERT_EQ(called.levels, 2u);
    ASSERT_EQ(called.frames.size(), resting.frames.size());
    for (size_t i = 0; i < called.frames.size(); ++i)
        ASSERT_EQ(called.frames[i], resting.frames[i]) << "value " << i << " of " << called.frames.size();
    ASSERT_EQ(called.displays.size(), resting.displays.size());
    for (size_t i = 0; i < called.displays.size(); ++i)
        ASSERT_NEAR(called.displays[i], resting.displays[i], 0.01f) << "display value " << i;
}

TEST_F(BatchMode, LeavingOutTheLookPlaysTheSameGameFrameForFrame) {
    Played drawn = Play(fs::path(dataDir) / "drawn", false);
    Played batch = Play(fs::path(dataDir) / "batch", true);
    ASSERT_EQ(drawn.levels, 2u);
    EXPECT_EQ(batch.levels, 2u);
    ASSERT_FALSE(drawn.frames.empty());
    ASSERT_EQ(drawn.frames.size(), batch.frames.size());
    for (size_t i = 0; i < drawn.frames.size(); ++i)
        ASSERT_EQ(drawn.frames[i], batch.frames[i]) << "value " << i << " of " << drawn.frames.size();
    // The work is really left out: clouds fade in the way only when a frame could show it.
    EXPECT_TRUE(drawn.cloudFaded);
    EXPECT_FALSE(batch.cloudFaded);
    // The crowd's and the platforms' idle animators wait aside when nothing is drawn.
    EXPECT_EQ(drawn.mostSetAside, 0u);
    EXPECT_GT(batch.mostSetAside, 20u);
    EXPECT_FALSE(Application::isBatchMode) << "the session's end resets the flag for the next test";
}
