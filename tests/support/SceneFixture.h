#pragma once
// The fixture every test builds on: a fresh engine with the headless platform, a temporary data
// folder, an empty active scene, and helpers to inject touches and keys and to step frames at a
// chosen real frame time. The log and the service events start empty, and the game's
// process-wide state (ResetGameProcessState) is a new process's before and after each test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/runtime/Engine.h"
#include "services/EventLog.h"

class Autopilot;
namespace engine {
class Camera;
}

using engine::Camera;
using engine::Engine;
using engine::GameObject;
using engine::HeadlessPlatform;
using engine::KeyCode;
using engine::Scene;
using engine::SceneManager;
using engine::Transform;

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Engine& engine() { return *engine_; }
    HeadlessPlatform& platform() { return *platform_; }
    Scene& scene() { return SceneManager::GetActiveScene(); }

    /// Runs frames of realDt real seconds each.
    void Step(int frames = 1, double realDt = 1.0 / 60.0);
    /// Runs frames until this many real seconds have passed.
    void StepSeconds(double seconds, double realDt = 1.0 / 60.0);
    /// Sets the screen size the next frames report.
    void SetScreen(int width, int height);
    /// A camera on an object named and tagged as the scene's main one.
    Camera* CreateMainCamera();
    /// Steps (with the autopilot's touches when one is given) until pred holds; false when
    /// `seconds` of game clock pass first.
    bool StepUntil(const std::function<bool()>& pred, double seconds, Autopilot* bot = nullptr);

    // Input for the next frame. Pixels from the bottom left.
    void TouchDown(float x, float y, int finger = 0);
    void TouchMove(float x, float y, int finger = 0);
    void TouchUp(float x, float y, int finger = 0);
    /// Down in the next frame, up in the one after (steps both frames).
    void Tap(float x, float y);
    void KeyDown(KeyCode k);
    void KeyUp(KeyCode k);
    /// Down in the next frame, up in the one after (steps both frames).
    void PressKey(KeyCode k);

    GameObject* Create(const std::string& name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent);
    }

    std::string dataDir;

private:
    std::unique_ptr<Engine> engine_;
    HeadlessPlatform* platform_ = nullptr;
};
