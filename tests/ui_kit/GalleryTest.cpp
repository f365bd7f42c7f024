// The kit gallery builds headless in every variant and turns its pages.
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "KitFixture.h"
#include "content/gallery/Gallery.h"
#include "content/gallery/GalleryPieces.h"
#include "content/gallery/GalleryScript.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/environment/CameraLook.h"
#include "game/environment/CanonScript.h"
#include "game/environment/IconPreview.h"
#include "game/environment/MedusaHair.h"
#include "game/environment/NewBehaviourScript.h"
#include "game/ui_kit/ButtonScript.h"
#include "game/ui_kit/ImageFadeIn.h"
#include "game/ui_kit/Resources.h"

using engine::AnimatorStateInfo;
using engine::GameObject;
using engine::Image;
using engine::Log;
using engine::LogLevel;
using engine::LogLine;
using engine::Scene;
using engine::SceneManager;
using engine::Transform;
using engine::Vec3;

using namespace StandardAssets;

namespace {
class GalleryTest : public KitFixture {
protected:
    // Adds up the ButtonScript components found under each root object of each loaded scene. A
    // button sits under one root, so none is counted twice.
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
    // With an empty name the gallery moves on by itself: it starts from selmar here, and 4.1
    // seconds later the version is quinto.
    DS::version = Version::selmar;
    std::string error;
    ASSERT_TRUE(Gallery::Register("", error));
    SceneManager::LoadSceneImmediate(0);
    StepSeconds(4.1);
    EXPECT_EQ(DS::version, Version::quinto);
    EXPECT_EQ(Buttons(), 28) << "the next page is built";
}

// The page of scene pieces comes after the last variant's page and shows each of its
// components at work: every figure of the crowd on an idle variant of its own choosing (and
// choosing again when the page replays it), the name tag over the lead figure as the stage
// swings, the variant's icon sheet, and the two markers on their objects.
TEST_F(GalleryTest, ThePiecesPageShowsEachPieceAtWork) {
    DS::version = Version::pavrel;
    std::string error;
    ASSERT_TRUE(Gallery::Register("", error));
    Log::Clear();
    SceneManager::LoadSceneImmediate(0);
    StepSeconds(4.1);
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex(), GalleryPieces::kScene) << "after the last variant";
    EXPECT_EQ(Buttons(), 0);
    auto all = [](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        std::vector<T*> out;
        for (Scene* s : SceneManager::LoadedScenes())
            for (GameObject* root : s->GetRootGameObjects())
                for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
        return out;
    };
    EXPECT_EQ(all(static_cast<CanonScript*>(nullptr)).size(), 1u);
    EXPECT_EQ(all(static_cast<NewBehaviourScript*>(nullptr)).size(), 1u);

    // The icon sheet: the variant's ten icons in order.
    auto sheets = all(static_cast<IconPreview*>(nullptr));
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0]->transform()->childCount(), 10);
    for (int i = 0; i < 10; ++i) {
        auto* image = sheets[0]->transform()->GetChild(i)->gameObject()->GetComponent<Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->sprite, ui_kit::Resources::scr->GetIcon(static_cast<UIIcon>(i))) << i;
    }

    // The idle variety: each figure plays one of the variants, not all from the same moment.
    auto hairs = all(static_cast<MedusaHair*>(nullptr));
    ASSERT_EQ(hairs.size(), 1u);
    ASSERT_EQ(hairs[0]->anim.size(), static_cast<size_t>(GalleryPieces::kCrowd));
    auto playing = [&] {
        std::vector<std::pair<std::string, float>> out;
        for (const Ref<Animator>& a : hairs[0]->anim) {
            AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
            out.emplace_back(std::string(info.name), info.normalizedTime);
        }
        return out;
    };
    auto before = playing();
    for (const auto& [state, time] : before)
        EXPECT_TRUE(state == "Idle0" || state == "Idle1" || state == "Idle2") << state;
    bool apart = false;
    for (const auto& p : before) apart = apart || std::fabs(p.second - before.front().second) > 0.01f;
    EXPECT_TRUE(apart) << "the figures breathe in step";
    // The page replays the variety by switching its object off and on: the idles are drawn
    // again at once.
    auto pages = all(static_cast<GalleryScript*>(nullptr));
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0]->popup.get(), hairs[0]->gameObject());
    hairs[0]->gameObject()->SetActive(false);
    hairs[0]->gameObject()->SetActive(true);
    EXPECT_NE(playing(), before) << "the idles were not drawn again";

    // The name tag stands over the spot just below its target, wherever the stage has turned.
    auto looks = all(static_cast<CameraLook*>(nullptr));
    ASSERT_EQ(looks.size(), 1u);
    Vec3 lead0 = looks[0]->target->position();
    StepSeconds(0.7);
    Vec3 lead1 = looks[0]->target->position();
    EXPECT_GT((lead1 - lead0).magnitude(), 0.1f) << "the stage stands still";
    Vec3 spot = Camera::main()->WorldToScreenPoint(lead1 - Vec3::up() * 0.5f);
    EXPECT_NEAR(looks[0]->t->position().x, spot.x, 1.0f);
    EXPECT_NEAR(looks[0]->t->position().y, spot.y, 1.0f);
    for (const LogLine& line : Log::Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;

    // And round again to the first variant.
    StepSeconds(4.1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    EXPECT_EQ(DS::version, Version::drovik);
}
