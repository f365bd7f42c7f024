/*
 * Checks that drawing a scene which has settled makes no heap allocation on the drawing thread.
 * The global operator new is replaced for the whole program and counts only while a per-thread
 * flag is set. The test builds a scene that mixes sky, shadows, opaque and transparent meshes,
 * particles, text and interface, and warms it up. It then proves the counter works and switches it
 * on around Render alone.
 */
#if VALTORIS_HAVE_DESKTOP
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/UI.h"
#include "tests/render/GlTestFixture.h"

using engine::Canvas;
using engine::Light;
using engine::LightShadows;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::ParticleSystem;
using engine::Quat;
using engine::RenderSettings;
using engine::RoundedImage;
using engine::ShaderKind;
using engine::Text;
using engine::TextMesh;
using engine::UI;

// Counts heap allocations made on this thread while counting is on. The replacements pair
// malloc with free on purpose; GCC cannot see that new is replaced too and warns after inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Being per thread, the flag keeps allocations made by other threads out of the count.
thread_local bool counting = false;
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    if (counting) ++allocations;
    // malloc may return null for a size of zero, which would look like a failure here, while
    // operator new must return a usable pointer; so at least one byte is requested.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
class GlSteadyFrameTest : public GlTestFixture {};
}  // namespace

TEST_F(GlSteadyFrameTest, DrawingASteadySceneAllocatesNothing) {
    CreateMainCamera()->transform()->SetPositionAndRotation({0, 6, -10}, Quat::Euler(25, 0, 0));
    auto sky = Material::Create(ShaderKind::Sky);
    RenderSettings::skybox = sky;
    RenderSettings::fog = true;
    auto* sun = Create("Sun");
    sun->transform()->SetRotation(Quat::Euler(50, 30, 0));
    sun->AddComponent<Light>()->shadows = LightShadows::Hard;
    auto cube = Mesh::Cube();
    auto lit = Material::Create(ShaderKind::Lit, {0.9f, 0.5f, 0.2f});
    auto glass = Material::Create(ShaderKind::Lit, {0.2f, 0.9f, 0.3f, 0.5f});
    glass->SetTransparent(true);
    // Five rows of six boxes share one mesh. Each fifth box is glass, so 6 of the 30 take the
    // transparent material and 24 the opaque one.
    for (int i = 0; i < 30; ++i) {
        auto* go = Create("box");
        go->transform()->SetPosition({(i % 6) * 2.0f - 5, 0, (i / 6) * 3.0f});
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = cube;
        r->SetSharedMaterial(i % 5 == 0 ? glass : lit);
    }
    auto* label = Create("label")->AddComponent<TextMesh>();
    label->text = "x2 +15";
    label->billboard = true;
    auto* fx = Create("fx")->AddComponent<ParticleSystem>();
    fx->main.maxParticles = 200;
    fx->emission.rateOverTime = 100;
    Canvas* canvas = UI::CreateCanvas("Canvas");
    auto* pill = UI::CreateRect("pill", canvas->transform())->gameObject()->AddComponent<RoundedImage>();
    pill->SetRadius(40);
    auto* caption = UI::CreateRect("caption", canvas->transform())->gameObject()->AddComponent<Text>();
    caption->text = "LEVEL 3";
    caption->fontSize = 40;

    // Warm up: uploads, glyphs, pools and lists reach their sizes.
    for (int i = 0; i < 30; ++i) {
        Step();
        renderer().Render();
    }
    // The counter itself sees allocations.
    allocations = 0;
    counting = true;
    // The compiler may drop a matching new and delete altogether; storing the pointer in a
    // volatile variable is meant to keep the pair.
    int* volatile probe = new int(1);
    delete probe;
    counting = false;
    ASSERT_EQ(allocations.load(), 1);

    allocations = 0;
    for (int i = 0; i < 30; ++i) {
        Step();
        // Step runs with the counter off, since game logic may allocate; only the drawing is held
        // to zero.
        counting = true;
        renderer().Render();
        counting = false;
    }
    EXPECT_EQ(allocations.load(), 0) << "heap allocations while drawing 30 steady frames";
    // Zero allocations would prove little if nothing had been drawn, so the last frame must
    // contain particles and glyphs.
    EXPECT_GT(renderer().stats().particles, 0);
    EXPECT_GT(renderer().stats().glyphs, 0);
}
#endif
