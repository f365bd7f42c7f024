#pragma once
// The scene fixture for the run core: process-wide tuning, progress and shell state back to a
// fresh install around every test, plus builders for the smallest scenes the run needs - a
// level made from JSON text, the spawner, the input settings, the real character template.
#include <deque>
#include <memory>
#include <string>

#include "content/GameContent.h"
#include "content/ProcessState.h"
#include "content/gameplay/CharacterTemplate.h"
#include "content/gameplay/LevelFile.h"
#include "content/gameplay/LevelLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/spline/SplineFollower.h"
#include "game/gameplay/DebugScript.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelNames.h"
#include "game/gameplay/PlayerScript.h"
#include "game/gameplay/Settings.h"
#include "game/shell/Config.h"
#include "game/shell/HapticCooldown.h"
#include "game/shell/SA.h"
#include "game/shell/ShellLinks.h"
#include "game/shell/Values.h"
#include "services/RunRecord.h"
#include "tests/support/SceneFixture.h"

using engine::GameObject;
using engine::Instantiate;
using engine::Prefab;
using engine::Resources;

class RunFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ResetRun();
        RegisterRunTemplates();
        // The end road and the end enemies the spawner places are the finale's.
        RegisterFinaleTemplates();
    }
    void TearDown() override {
        ResetRun();
        SceneFixture::TearDown();
    }
    static void ResetRun() { ResetGameProcessState(); }

    /// A straight track along +z of the given length and road width, no objects.
    static std::string StraightLevel(float length = 200.0f, float roadWidth = 8.0f) {
        return R"({"points": [[0,0,0],[0,0,)" + std::to_string(length) + R"(]], "roadWidth": )" +
               std::to_string(roadWidth) + R"(, "objects": []})";
    }

    /// Parses the text as a level file (failing the test when it is refused) and keeps its
    /// template alive for the test; registered at "Levels/Level<n>" when n > 0.
    const Prefab* MakeLevel(const std::string& json, int n = 0, const std::string& name = "") {
        auto level = std::make_shared<LevelFile>();
        std::string error;
        bool ok = LevelFile::Parse(json, "Test.json", *level, error);
        EXPECT_TRUE(ok) << error;
        std::string prefabName = name.empty() ? (n > 0 ? LevelNames::Template(n) : "TestLevel") : name;
        prefabs_.push_back(LevelLibrary::MakePrefab(level, prefabName));
        if (n > 0) {
            Resources::Replace(LevelNames::Resource(n), prefabs_.back());
            return Resources::Load(LevelNames::Resource(n));
        }
        return &prefabs_.back();
    }

    /// The level spawner with the run's end road and end enemies; levelCount numbered levels.
    GameManager* AddSpawner(int levelCount = 1) {
        auto* gm = Create("GameManager")->AddComponent<GameManager>();
        gm->levelCount = levelCount;
        gm->endRoad = Resources::Load("Run/EndRoad");
        gm->endEnemy.push_back(Resources::Load("Run/EndEnemy1"));
        return gm;
    }
    Settings* AddSettings() { return Create("Settings")->AddComponent<Settings>(); }
    PlayerScript* AddCharacter() {
        GameObject* go = Instantiate(Resources::Load("Run/Character"));
        return go ? go->GetComponent<PlayerScript>() : nullptr;
    }
    /// Spawner with a straight level 1, settings and the character; one frame run so every
    /// Start has happened.
    PlayerScript* StartRun(float length = 200.0f, float roadWidth = 8.0f) {
        MakeLevel(StraightLevel(length, roadWidth), 1);
        AddSpawner(1);
        AddSettings();
        PlayerScript* p = AddCharacter();
        Step();
        return p;
    }

private:
    std::deque<Prefab> prefabs_;
};
