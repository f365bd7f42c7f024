/*
 * Drives the scene manager through deferred, held, failed and repeated loads, one frame at a time.
 * Each of the two registered scenes creates one named object, which shows whether its scene was
 * built. A requested load takes effect in a later Step, so the tests step before they check the
 * outcome.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/support/SceneFixture.h"

using engine::DontDestroyOnLoad;
using engine::GameObject;
using engine::Log;
using engine::Object;
using engine::Ref;
using engine::Scene;
using engine::SceneManager;

namespace {
class SceneLoadTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SceneManager::RegisterScene(0, "First", [](Scene&) { GameObject::Create("first-thing"); });
        SceneManager::RegisterScene(1, "Second", [](Scene&) { GameObject::Create("second-thing"); });
        // Loaded at once, so a test body finds "first-thing" without stepping.
        SceneManager::LoadSceneImmediate(0);
    }
};
}  // namespace

TEST_F(SceneLoadTest, LoadHappensAtEndOfFrameAndKeepsSurvivors) {
    Ref<GameObject> first(GameObject::Find("first-thing"));
    auto* keeper = Create("keeper");
    auto* keeperChild = Create("keeper-child", keeper->transform());
    DontDestroyOnLoad(keeperChild);  // marks its root
    Ref<GameObject> keeperRef(keeper);
    SceneManager::LoadScene(1);
    // The request alone must change nothing: the old object and the old scene stay until the frame
    // ends.
    EXPECT_TRUE(first);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_NE(GameObject::Find("second-thing"), nullptr);
    EXPECT_NE(GameObject::Find("keeper-child"), nullptr);
}

TEST_F(SceneLoadTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    auto op = SceneManager::LoadSceneAsync(1);
    op->allowSceneActivation = false;
    // Ten frames show that the load waits for permission and not for a number of frames.
    Step(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}

TEST_F(SceneLoadTest, UnknownSceneLogsAndStays) {
    SceneManager::LoadScene(7);
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    EXPECT_TRUE(Log::Contains("build index 7"));
}

TEST_F(SceneLoadTest, RepeatedReloadsLeakNoObjects) {
    // One reload comes before the baseline, so the count is taken in the same state as after the
    // twenty that follow.
    SceneManager::LoadScene(0);
    Step();
    size_t live = Object::LiveCount();
    for (int i = 0; i < 20; ++i) {
        SceneManager::LoadScene(0);
        Step();
    }
    EXPECT_EQ(Object::LiveCount(), live);
}
