#pragma once
// The finale's test scene: shell and tuning state of a fresh install, the finale's templates,
// slow motion and input settings in the scene, and helpers for a standing end enemy, a floor
// and the end's delay the game screen would receive.
#include <optional>

#include "content/GameContent.h"
#include "content/ProcessState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/DebugScript.h"
#include "game/gameplay/Settings.h"
#include "game/gameplay/TimeManager.h"
#include "game/shell/Config.h"
#include "game/shell/HapticCooldown.h"
#include "game/shell/SA.h"
#include "game/shell/ShellLinks.h"
#include "game/shell/Values.h"
#include "game/track/EndEnemy.h"
#include "game/track/EndPlatte.h"
#include "game/track/RagdollScript.h"
#include "services/RunRecord.h"
#include "tests/support/SceneFixture.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::Instantiate;
using engine::Quat;
using engine::Resources;
using engine::Vec3;

class EndFixture : public SceneFixture {
protected:
    TimeManager* tm = nullptr;
    /// The delay SA.End handed to the game screen, once it was called.
    std::optional<float> endDelay;

    void SetUp() override {
        SceneFixture::SetUp();
        Reset();
        RegisterFinaleTemplates();
        tm = Create("TimeManager")->AddComponent<TimeManager>();
        GameObject* shell = Create("GameScreen");
        shell->AddComponent<Settings>();
        ShellLinks::gameEnd.Set(tm, [this](float delay) { endDelay = delay; });
    }
    void TearDown() override {
        Reset();
        SceneFixture::TearDown();
    }
    static void Reset() { ResetGameProcessState(); }

    /// A real end enemy standing at `at`, facing back along -z toward an arriving character.
    EndEnemy* Enemy(Vec3 at = {}) {
        GameObject* go = Instantiate(Resources::Load("Run/EndEnemy1"));
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        go->transform()->SetPositionAndRotation(at, Quat::AngleAxis(180.0f, Vec3::up()));
        Step();
        return go->GetComponent<EndEnemy>();
    }
    /// A wide static floor whose top is at height y.
    GameObject* Floor(float y = 0.0f) {
        GameObject* go = Create("Floor");
        go->transform()->SetPosition({0, y - 0.5f, 200});
        go->AddComponent<BoxCollider>()->SetSize({40, 1, 600});
        return go;
    }
    /// Holds a finger down and drags it dx pixels every frame for `frames` frames, calling
    /// check after each.
    template <class F>
    void Drag(float dx, int frames, F check) {
        float x = 360;
        TouchDown(x, 300);
        Step();
        for (int i = 0; i < frames; ++i) {
            x += dx;
            TouchMove(x, 300);
            Step();
            check();
        }
        TouchUp(x, 300);
        Step();
    }
};
