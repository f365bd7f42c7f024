#if VALTORIS_HAVE_DESKTOP
// The gallery's page of scene pieces as the renderer draws it: the crowd on its stage and the
// icon sheet are there to be seen, and the lead's name tag stands over the lead figure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "content/gallery/Gallery.h"
#include "content/gallery/GalleryPieces.h"
#include "engine/core/FindObjects.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "game/environment/CameraLook.h"
#include "game/environment/IconPreview.h"
#include "tests/render/GlTestFixture.h"

using engine::FindObjectsOfType;
using engine::Rect;
using engine::RectTransform;
using engine::Vec3;

namespace {
struct Size {
    int width, height;
};
// On the common phone, the tall phone and the tablet.
class GalleryPiecesRenderTest : public GlTestFixture, public ::testing::WithParamInterface<Size> {
protected:
    GalleryPiecesRenderTest() {
        frameWidth = GetParam().width;
        frameHeight = GetParam().height;
    }
};
}  // namespace

TEST_P(GalleryPiecesRenderTest, TheCrowdTheTagAndTheSheetShow) {
    std::string error;
    ASSERT_TRUE(Gallery::Register("selmar", error)) << error;
    SceneManager::LoadSceneImmediate(GalleryPieces::kScene);
    for (int i = 0; i < 45; ++i) Step();
    Picture p = Capture();
    if (const char* dir = std::getenv("VALTORIS_LOOK_DUMP"); dir && *dir)
        p.SavePng(std::string(dir) + "/pieces_" + std::to_string(p.width) + "x" + std::to_string(p.height) + ".png");

    // The crowd stands in the upper middle, against the plain sky: busy, not blank.
    EXPECT_GT(p.Contrast(0.15f, 0.5f, 0.85f, 0.8f), 0.08f) << "no figures on the stage";
    // The sheet: the ten icons' white ink on the plate.
    auto sheets = FindObjectsOfType<IconPreview>();
    ASSERT_EQ(sheets.size(), 1u);
    Rect r = sheets[0]->gameObject()->GetComponent<RectTransform>()->screenRect();
    EXPECT_GE(r.x, 0.0f);
    EXPECT_LE(r.x + r.width, static_cast<float>(p.width));
    EXPECT_GT(p.Share(Rgba::white(), 0.1f, r.x / p.width, r.y / p.height, (r.x + r.width) / p.width,
                      (r.y + r.height) / p.height),
              0.1f)
        << "the icon sheet is blank";
    // The tag's centre lies over the lead figure's column, just above its head (a frame behind
    // the swinging stage at most).
    auto looks = FindObjectsOfType<CameraLook>();
    ASSERT_EQ(looks.size(), 1u);
    Vec3 head = Camera::main()->WorldToScreenPoint(looks[0]->target->position() - Vec3::up() * 0.9f);
    Vec3 tag = looks[0]->t->position();
    EXPECT_NEAR(tag.x, head.x, 0.02f * p.width);
    EXPECT_GT(tag.x, 0.0f);
    EXPECT_LT(tag.x, static_cast<float>(p.width));
    EXPECT_GT(tag.y, head.y);
    EXPECT_LT(tag.y, head.y + 0.15f * p.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GalleryPiecesRenderTest,
                         ::testing::Values(Size{720, 1280}, Size{720, 1560}, Size{960, 1280}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });
#endif
