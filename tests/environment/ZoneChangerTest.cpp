/*
 * Drives a ZoneChanger through whole frames and checks what it writes to the global
 * RenderSettings, to the zones' materials and to its own fade flag. The fixture builds two zone
 * records, the first Step shows the normal zone, and ChangeZone then starts a blend that further
 * Steps carry on. Frames last 1/60 s, so the third of a second a blend takes is 20 frames at time
 * scale 1.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/math/Rgba.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/environment/ZoneChanger.h"
#include "tests/support/SceneFixture.h"

using engine::Material;
using engine::RenderSettings;
using engine::Rgba;
using engine::ShaderKind;
using engine::Time;

namespace {
const Rgba kNormalFog{0.7f, 0.8f, 0.9f}, kFireFog{0.9f, 0.4f, 0.2f};
const Rgba kVertStart{0.5f, 0.5f, 0.5f}, kFireVert{1.0f, 0.3f, 0.0f}, kNormalVert{0.8f, 0.9f, 1.0f};
const Rgba kNormalBuild{0.6f, 0.6f, 0.7f}, kFireBuild{0.8f, 0.2f, 0.1f};

class ZoneChangerTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // RenderSettings is static state, so values left by an earlier test must go before this
        // one reads them.
        RenderSettings::Reset();
        skyNormal = Material::Create(ShaderKind::Sky);
        skyFire = Material::Create(ShaderKind::Sky);
        vertFog = Material::Create(ShaderKind::VerticalFog);
        buildA = Material::Create(ShaderKind::Lit, kNormalBuild);
        buildB = Material::Create(ShaderKind::Lit, kNormalBuild);
        zc = Create("Zones")->AddComponent<ZoneChanger>();
        zc->preVertFogColor = kVertStart;
        // The fields are filled in after AddComponent but before the first Step, when the jump to
        // the normal zone needs them. Each record has its own sky, but both share the haze and
        // building materials, so there a zone shows only through its colour.
        zc->zones = {
            {"",
             ZoneChanger::Zone::Normal,
             skyNormal,
             kNormalFog,
             vertFog,
             kNormalVert,
             {buildA, buildB},
             kNormalBuild},
            {"", ZoneChanger::Zone::Fire, skyFire, kFireFog, vertFog, kFireVert, {buildA, buildB}, kFireBuild},
        };
    }
    void TearDown() override {
        RenderSettings::Reset();
        SceneFixture::TearDown();
    }
    std::shared_ptr<Material> skyNormal, skyFire, vertFog, buildA, buildB;
    ZoneChanger* zc = nullptr;
};
}  // namespace

TEST_F(ZoneChangerTest, StartJumpsToNormalInTheFirstFrame) {
    Step();
    EXPECT_EQ(RenderSettings::skybox, skyNormal);
    EXPECT_FLOAT_EQ(skyNormal->GetFloat("_Blend"), 1.0f);
    EXPECT_EQ(RenderSettings::fogColor, kNormalFog);
    EXPECT_EQ(vertFog->color, kNormalVert);
    EXPECT_EQ(buildB->color, kNormalBuild);
    EXPECT_FALSE(zc->fade);
}

TEST_F(ZoneChangerTest, BlendReachesEndColoursAfterAThirdOfASecondOfScaledTime) {
    Step();
    zc->ChangeZone(ZoneChanger::Zone::Fire, false);
    Step(10);  // 1/6 s: half way
    EXPECT_NEAR(skyFire->GetFloat("_Blend"), 0.5f, 0.02f);
    EXPECT_EQ(RenderSettings::skybox, skyFire);
    EXPECT_NEAR(RenderSettings::fogColor.r, (kNormalFog.r + kFireFog.r) / 2, 0.01f);
    // The haze starts from its fixed start colour, not from the normal zone's haze.
    EXPECT_NEAR(vertFog->color.g, (kVertStart.g + kFireVert.g) / 2, 0.01f);
    EXPECT_TRUE(zc->fade);
    Step(10);
    EXPECT_EQ(RenderSettings::fogColor, kFireFog);
    EXPECT_EQ(buildA->color, kFireBuild);
    EXPECT_EQ(buildB->color, kFireBuild);
    EXPECT_FALSE(zc->fade);
}

TEST_F(ZoneChangerTest, SlowMotionStretchesTheBlendInRealTime) {
    Step();
    Time::timeScale = 0.25f;
    zc->ChangeZone(ZoneChanger::Zone::Fire, false);
    Step(20);  // 1/3 s real is 1/12 s scaled
    EXPECT_NEAR(skyFire->GetFloat("_Blend"), 0.25f, 0.02f);
    // Ninety slow frames are 1.5 s real and 0.375 s scaled, just past the 1/3 s the blend needs.
    Step(70);
    EXPECT_FALSE(zc->fade);
    EXPECT_EQ(RenderSettings::fogColor, kFireFog);
}

TEST_F(ZoneChangerTest, BlendToTheShownZoneKeepsColoursButReplaysTheSky) {
    Step();
    zc->ChangeZone(ZoneChanger::Zone::Normal, false);
    Step();
    // The replay restarts from 0 and one frame adds (1/60) / (1/3) = 0.05, whereas the first Step
    // had left the value at 1.
    EXPECT_LT(skyNormal->GetFloat("_Blend"), 0.1f);
    EXPECT_EQ(RenderSettings::fogColor, kNormalFog);
    EXPECT_EQ(buildA->color, kNormalBuild);
}

TEST_F(ZoneChangerTest, ZoneWithoutRecordChangesNothing) {
    Step();
    zc->ChangeZone(ZoneChanger::Zone::Water, true);
    EXPECT_FALSE(zc->fade);
    // Half a second outlasts a blend, so one started without a record would show by now.
    Step(30);
    EXPECT_EQ(RenderSettings::skybox, skyNormal);
    EXPECT_EQ(RenderSettings::fogColor, kNormalFog);
    EXPECT_EQ(buildA->color, kNormalBuild);
}

TEST_F(ZoneChangerTest, RecordsAreNamedAfterTheirZone) {
    zc->NameRecords();
    EXPECT_EQ(zc->zones[0].n, "Normal");
    EXPECT_EQ(zc->zones[1].n, "Fire");
    EXPECT_STREQ(ZoneChanger::ZoneName(ZoneChanger::Zone::Erde), "Erde");
}
