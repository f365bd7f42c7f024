// The kit gallery builds headless in every variant and turns its pages.
#include "KitFixture.h"
#include "content/gallery/Gallery.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/ui_kit/ButtonScript.h"
#include "game/ui_kit/ImageFadeIn.h"

using engine::GameObject;
using engine::Log;
using engine::LogLevel;
using engine::LogLine;
using engine::Scene;
using engine::SceneManager;
using engine::Transform;

using namespace StandardAssets;

namespace {
class GalleryTest : public KitFixture {
protected:
    int Buttons() {
        int n = 0;
        for (Scene* s : SceneManager::LoadedScenes())
            for (GameObject* root : s->GetRootGameObjects())
                n += static_cast<int>(root->GetComponentsInChildren<ui_kit::ButtonScript>(true).size());
        return n;
    }
};
}  // namespace

TEST_F(GalleryTest, UnknownVariantIsRefused) {
    std::string error;
    EXPECT_FALSE(Gallery::Register("orange", error));
    EXPECT_NE(error.find("'orange'"), std::string::npos) << error;
}

TEST_F(GalleryTest, EveryVariantBuildsCleanly) {
    for (const char* name : {"drovik", "selmar", "quinto", "pavrel"}) {
        std::string error;
        ASSERT_TRUE(Gallery::Register(name, error)) << error;
        Log::Clear();
        SceneManager::LoadSceneImmediate(0);
        Step(30);
        EXPECT_EQ(Gallery::VariantName(DS::version), std::string(name));
        EXPECT_EQ(Buttons(), 28) << name << ": 4 sizes, 9 colours, 3 effects, 10 icons, 2 icon buttons";
        // The kit's renamer has been at work on the title's plate, and the sky faded in.
        int renamed = 0, fading = 0;
        for (Scene* s : SceneManager::LoadedScenes())
            for (GameObject* root : s->GetRootGameObjects()) {
                for (Transform* t : root->GetComponentsInChildren<Transform>(true))
                    renamed += t->gameObject()->name == "TitleBacking";
                fading += static_cast<int>(root->GetComponentsInChildren<ui_kit::ImageFadeIn>(true).size());
            }
        EXPECT_EQ(renamed, 1) << name;
        EXPECT_EQ(fading, 1) << name;
        for (const LogLine& line : Log::Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    }
}

TEST_F(GalleryTest, WithoutVariantThePagesTurn) {
    DS::version = Version::selmar;
    std::string error;
    ASSERT_TRUE(Gallery::Register("", error));
    SceneManager::LoadSceneImmediate(0);
    StepSeconds(4.1);
    EXPECT_EQ(DS::version, Version::quinto);
    EXPECT_EQ(Buttons(), 28) << "the next page is built";
}
