#pragma once
// The shell fixture plus what the start-up, loading and screen components keep process-wide,
// put back to a fresh process before and after every test, and small scene builders for the
// loading and game scenes these tests need.
#include <functional>
#include <string>

#include "ShellFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Rgba.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/gameplay/DebugScript.h"
#include "game/shell/DeveloperOnly.h"
#include "game/shell/Fade.h"
#include "game/shell/Initialize.h"
#include "game/shell/LoadScript.h"
#include "game/shell/SaveFile.h"

using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Rgba;
using engine::Scene;
using engine::SceneManager;
using engine::Time;
using engine::UI;

class FlowFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetFlow();
    }
    void TearDown() override {
        ResetFlow();
        ShellFixture::TearDown();
    }
    static void ResetFlow() {
        Initialize::Reset();
        LoadScript::Reset();
        DeveloperOnly::developmentBuild = false;
        DebugScript::ResetDefaults();
        Config::DesignSettings::version = StandardAssets::Version::selmar;
        Config::MarketingSettings::showPrivacyPolicy = true;
        Config::MarketingSettings::privacyPolicyURL = "https://valtoris.example/privacy";
        Config::AnimationSettings::fadeSceneSpeed = 3.75f;
        Config::Developer::uiActive = true;
        Config::DesignSettings::stagePointDesign = StandardAssets::StagePointDesign::round;
    }

    /// A full-screen cover with a Fade, on its own canvas above the screens.
    static Fade* AddFade() {
        Canvas* canvas = UI::CreateCanvas("FadeCanvas", 1000);
        RectTransform* cover = UI::CreateRect("Fade", canvas->transform());
        cover->Stretch();
        auto* image = cover->gameObject()->AddComponent<Image>();
        image->color = Rgba(0, 0, 0, 1);
        return cover->gameObject()->AddComponent<Fade>();
    }

    /// Scene 0 as the game ships it, reduced to the start-up parts: Initialize, the fade and
    /// LoadScript. Scene 1 holds a marker object, a fade and whatever `game` adds.
    void RegisterScenes(std::function<void()> game = nullptr) {
        SceneManager::RegisterScene(0, "Loading", [](Scene&) {
            GameObject::Create("Initialize")->AddComponent<Initialize>();
            AddFade();
            GameObject::Create("LoadScript")->AddComponent<LoadScript>();
        });
        SceneManager::RegisterScene(1, "Game", [game](Scene&) {
            GameObject::Create("GameMarker");
            AddFade();
            if (game) game();
        });
    }

    static int ActiveIndex() { return SceneManager::GetActiveScene().buildIndex(); }

    /// Steps frames until the active scene is `index` or `limit` real seconds have passed;
    /// returns the real time at which the scene had become active (or -1).
    double StepUntilScene(int index, double limit) {
        double end = Time::unscaledTimeAsDouble + limit;
        while (Time::unscaledTimeAsDouble < end) {
            Step();
            if (ActiveIndex() == index) return Time::unscaledTimeAsDouble;
        }
        return -1.0;
    }

    bool ReadSave(Data& out) {
        std::string error;
        return SaveFile::Read(savePath(), out, error) == SaveFile::ReadResult::Loaded;
    }
};
