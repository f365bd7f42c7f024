/*
 * Builds small 3D scenes in code, draws them and measures regions or single pixels of the result:
 * lit meshes, sky, fog, shadows, particles and world text. The helpers place the camera, the
 * meshes and a sun; the tests set the global RenderSettings they depend on before capturing. Where
 * one picture could mislead, a second is taken after a single change, so that change explains the
 * difference.
 */
#if VALTORIS_HAVE_DESKTOP
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/TextMesh.h"
#include "tests/render/GlTestFixture.h"

using engine::Camera;
using engine::Light;
using engine::LightShadows;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::ParticleSystem;
using engine::QualitySettings;
using engine::Quat;
using engine::RenderSettings;
using engine::Rgba;
using engine::ShaderKind;
using engine::TextMesh;
using engine::Vec3;

namespace {
class GlSceneRenderTest : public GlTestFixture {
protected:
    // The fixture's SetUp sizes the screen and the window from these fields. The constructor runs
    // before SetUp; a test body would be too late.
    GlSceneRenderTest() {
        frameWidth = 360;
        frameHeight = 640;
    }
    Camera* MakeCamera(Vec3 pos, Vec3 euler) {
        Camera* cam = CreateMainCamera();
        cam->transform()->SetPositionAndRotation(pos, Quat::Euler(euler));
        return cam;
    }
    MeshRenderer* MakeMesh(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, Vec3 pos,
                           Vec3 scale = Vec3::one()) {
        auto* go = Create(name);
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale(scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->SetSharedMaterial(std::move(m));
        return r;
    }
    Light* MakeSun(Vec3 euler, LightShadows shadows = LightShadows::Hard) {
        auto* go = Create("Sun");
        go->transform()->SetRotation(Quat::Euler(euler));
        auto* l = go->AddComponent<Light>();
        l->shadows = shadows;
        l->intensity = 1.0f;
        return l;
    }
};
}  // namespace

TEST_F(GlSceneRenderTest, SolidColourCameraShowsALitCubeInTheMiddle) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
    MakeSun({30, 20, 0}, LightShadows::None);
    RenderSettings::ambientLight = {0.4f, 0.4f, 0.4f, 1};
    MakeMesh("cube", Mesh::Cube(), Material::Create(ShaderKind::Lit, Rgba::red()), {0, 0, 0});
    Picture p = StepAndCapture();
    ASSERT_EQ(p.width, 360);
    // The camera looks along +z from 5 units back, so the cube at the origin fills this patch in
    // the middle of the frame.
    Rgba centre = p.Mean(0.45f, 0.47f, 0.55f, 0.53f);
    EXPECT_GT(centre.r, 0.5f);
    EXPECT_LT(centre.g, 0.15f);
    EXPECT_TRUE(Near(p.Mean(0, 0, 0.1f, 0.1f), {0.1f, 0.1f, 0.1f}, 0.03f)) << "background in the corner";
    EXPECT_GT(renderer().stats().meshes, 0);
}

TEST_F(GlSceneRenderTest, SkyBlendsBetweenItsTwoLooksAndFogTintsTheDistance) {
    MakeCamera({0, 2, 0}, {0, 0, 0});
    auto sky = Material::Create(ShaderKind::Sky, Rgba::white(), "Sky");
    sky->SetColor("_TopColor", {0.1f, 0.3f, 0.9f});
    sky->SetColor("_HorizonColor", {0.6f, 0.8f, 1.0f});
    sky->SetColor("_TopColor2", {0.9f, 0.3f, 0.1f});
    sky->SetColor("_HorizonColor2", {1.0f, 0.7f, 0.3f});
    RenderSettings::skybox = sky;
    Picture a = StepAndCapture();
    // The same strip at the top of the sky is read from three pictures, so the half blend is
    // compared with the two measured ends and not with a computed colour.
    Rgba topA = a.Mean(0.3f, 0.9f, 0.7f, 1.0f);
    EXPECT_GT(topA.b, topA.r + 0.2f) << "first look is blue";
    sky->SetFloat("_Blend", 1.0f);
    Picture b = StepAndCapture();
    Rgba topB = b.Mean(0.3f, 0.9f, 0.7f, 1.0f);
    EXPECT_GT(topB.r, topB.b + 0.2f) << "second look is orange";
    sky->SetFloat("_Blend", 0.5f);
    Rgba mid = StepAndCapture().Mean(0.3f, 0.9f, 0.7f, 1.0f);
    EXPECT_NEAR(mid.r, (topA.r + topB.r) * 0.5f, 0.06f);

    // A far white wall under fog takes the fog colour; a near one keeps its own.
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.0f, 1.0f, 0.0f};
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 50;
    auto white = Material::Create(ShaderKind::Unlit, Rgba::white());
    // Depth 80 is past the fog's end at 50, so the wall is pure fog colour; depth 3 is before its
    // start at 10, so the quad keeps its white. The quad spans x -1.1..-0.1, wholly left of the
    // centre, which leaves the right side of the frame to the far wall.
    MakeMesh("far", Mesh::Quad(), white, {0, 2, 80}, {120, 120, 1});
    MakeMesh("near", Mesh::Quad(), white, {-0.6f, 2, 3}, {1, 1, 1});
    Picture f = StepAndCapture();
    EXPECT_TRUE(Near(f.Mean(0.8f, 0.45f, 0.95f, 0.55f), {0, 1, 0}, 0.05f)) << "far wall in fog";
    EXPECT_TRUE(Near(f.Mean(0.25f, 0.49f, 0.35f, 0.51f), {1, 1, 1}, 0.05f)) << "near quad unfogged";
}

TEST_F(GlSceneRenderTest, DirectionalLightCastsAShadowOnTheGround) {
    Camera* cam = MakeCamera({0, 8, -8}, {45, 0, 0});
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    RenderSettings::ambientLight = {0.3f, 0.3f, 0.3f, 1};
    Light* sun = MakeSun({90, 0, 0});  // straight down
    sun->shadowStrength = 1.0f;
    auto ground = Material::Create(ShaderKind::Lit, Rgba::white());
    MakeMesh("ground", Mesh::Plane(), ground, {0, 0, 0}, {3, 1, 3});
    // The camera at (0, 8, -8), pitched 45 degrees, looks straight at the origin. At the cube's
    // front face, z -0.5, that line of sight is only 0.5 high while the cube's underside is at
    // 3.5, so the shaded ground can be seen beneath it.
    MeshRenderer* pillar =
        MakeMesh("pillar", Mesh::Cube(), Material::Create(ShaderKind::Lit, Rgba::white()), {0, 4, 0});
    Picture shadowed = StepAndCapture();
    // The ground right under the floating cube, and well beside it.
    Vec3 under = cam->WorldToScreenPoint({0, 0, 0}), beside = cam->WorldToScreenPoint({4, 0, 0});
    Rgba dark = shadowed.At(static_cast<int>(under.x), static_cast<int>(under.y));
    Rgba lit = shadowed.At(static_cast<int>(beside.x), static_cast<int>(beside.y));
    // At full shadow strength the sun adds nothing here and the ambient 0.3 remains, hence a limit
    // a little above it.
    EXPECT_LT(dark.r, 0.45f);
    EXPECT_GT(lit.r, 0.9f);
    // The cube is still drawn but casts nothing. The same pixel turning bright shows that it was
    // dark because of the shadow.
    pillar->castShadows = false;
    Picture open = StepAndCapture();
    EXPECT_GT(open.At(static_cast<int>(under.x), static_cast<int>(under.y)).r, 0.9f);
}

TEST_F(GlSceneRenderTest, ShadowEdgesRunSmoothlyRatherThanInTexelSteps) {
    // Looking straight down at the ground, with a slab over the camera casting a shadow whose
    // edge crosses the picture at 30 degrees. A shadow map texel spans several pixels here, so
    // an unfiltered edge climbs in visible steps; a filtered one runs along a straight line.
    QualitySettings::shadowResolution = QualitySettings::ShadowResolution::High;
    Camera* cam = MakeCamera({0, 3, 0}, {90, 0, 0});
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    RenderSettings::ambientLight = {0.3f, 0.3f, 0.3f, 1};
    Light* sun = MakeSun({90, 0, 0});
    sun->shadowStrength = 1.0f;
    MakeMesh("ground", Mesh::Plane(), Material::Create(ShaderKind::Lit, Rgba::white()), {0, 0, 0}, {3, 1, 3});
    // Turned by 30 degrees, the slab's right edge has its middle at x -3.46 + 4 cos 30 = 0 and z 2
    // - 4 sin 30 = 0, so the shadow's edge runs through the centre of the picture.
    MeshRenderer* slab =
        MakeMesh("slab", Mesh::Cube(), Material::Create(ShaderKind::Lit, Rgba::white()), {-3.46f, 5, 2}, {8, 0.2f, 8});
    slab->transform()->SetRotation(Quat::Euler(0, 30, 0));
    Picture p = StepAndCapture();

    // Where each row crosses from shadow into light, to a fraction of a pixel.
    auto lum = [&](int x, int y) {
        Rgba c = p.At(x, y);
        return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    };
    const float dark = lum(2, p.height / 2), lit = lum(p.width - 3, p.height / 2);
    ASSERT_GT(lit - dark, 0.4f) << "a shadow on the left, light on the right";
    const float mid = 0.5f * (dark + lit);
    std::vector<std::pair<float, float>> edge;  // (row, column)
    for (int y = p.height / 5; y < p.height * 4 / 5; ++y)
        for (int x = 1; x < p.width; ++x) {
            float a = lum(x - 1, y), b = lum(x, y);
            // The first step from below mid to mid or above is the row's crossing, and the column
            // is interpolated between the two pixels. With mid 0.65, a 0.5 and b 0.8 the edge lies
            // half a pixel past x - 1. The condition also keeps b - a above zero.
            if (a < mid && b >= mid) {
                edge.emplace_back(static_cast<float>(y), static_cast<float>(x - 1) + (mid - a) / (b - a));
                break;
            }
        }
    // Rows without a crossing add no point. Of the 384 rows scanned, more than 320 must have one,
    // or the fit below would judge too little of the edge.
    ASSERT_GT(edge.size(), static_cast<size_t>(p.height / 2));
    // Least-squares line through the crossings, and how far they stray from it.
    double n = static_cast<double>(edge.size()), sy = 0, sx = 0, syy = 0, syx = 0;
    for (auto [y, x] : edge) {
        sy += y;
        sx += x;
        syy += y * y;
        syx += y * x;
    }
    // The column is fitted as a function of the row, because each row gives one crossing. The rows
    // are all different, so the divisor cannot be zero.
    double slope = (n * syx - sy * sx) / (n * syy - sy * sy), offset = (sx - slope * sy) / n;
    double squares = 0;
    for (auto [y, x] : edge) squares += (x - offset - slope * y) * (x - offset - slope * y);
    double rms = std::sqrt(squares / n);
    // The camera looks straight down on flat ground, so the angle survives projection: tan 30 is
    // about 0.577 columns per row.
    EXPECT_NEAR(std::fabs(slope), std::tan(30.0 * 3.14159265 / 180.0), 0.1) << "the edge is the slab's";
    // At the shipped high quality: about 1.5 pixels here; 2 when the shadow box was a sphere
    // around the view.
    EXPECT_LT(rms, 1.75) << "the shadow's edge strays " << rms << " pixels from a straight line";
}

TEST_F(GlSceneRenderTest, ParticlesAndWorldTextAreDrawn) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Rgba::black();
    auto* fx = Create("fx");
    fx->transform()->SetPosition({-2, 0, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startColor = ParticleSystem::MinMaxColor(Rgba{1, 0.8f, 0, 1});
    ps->main.startSpeed = 0.0f;
    ps->main.startSize = 1.0f;
    ps->shape.radius = 0.5f;
    // The burst is emitted by hand and drawn with Capture, without a step in between, so no
    // particle ages or is added and the count below can be exact.
    ps->Emit(40);
    auto* label = Create("label");
    label->transform()->SetPosition({2, 0, 0});
    auto* tm = label->AddComponent<TextMesh>();
    tm->text = "88";
    tm->fontSize = 20;
    tm->color = Rgba::white();
    Picture p = Capture();
    EXPECT_GT(p.Share({1, 0.8f, 0}, 0.25f, 0.2f, 0.4f, 0.45f, 0.6f), 0.05f) << "particles on the left";
    EXPECT_GT(p.EdgeDensity(0.55f, 0.4f, 0.85f, 0.6f), 0.01f) << "letters on the right";
    EXPECT_GT(renderer().stats().glyphs, 1);
    EXPECT_EQ(renderer().stats().particles, 40);
}
#endif
