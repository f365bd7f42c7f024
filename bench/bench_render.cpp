// Frame time of the OpenGL renderer at 720 x 1280 on Mesa's software renderer: median and
// 99th percentile over a few hundred frames, for a busy run (track, gates with labels,
// buildings of stacked floors with flying debris, humans, particles, the interface) and for the
// finale (one hundred labelled platforms under a flying ragdoll). The scenes are built here
// from the same primitives the game's templates use, so the figure does not move with content
// work; the whole game's frame is measured too when its levels load. Needs X: starts Xvfb
// itself when DISPLAY is unset.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "content/GameContent.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/VirtualDisplay.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/UI.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/SA.h"
#include "game/shell/SettingsFile.h"
#include "game/track/EndEnemy.h"
#include "services/EventLog.h"

using engine::Application;
using engine::Camera;
using engine::Canvas;
using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::GlRenderer;
using engine::HeadlessPlatform;
using engine::Image;
using engine::InputEvent;
using engine::Light;
using engine::LightShadows;
using engine::Log;
using engine::LogLevel;
using engine::Material;
using engine::Matrix4;
using engine::Mesh;
using engine::MeshRenderer;
using engine::ParticleSystem;
using engine::QualitySettings;
using engine::Quat;
using engine::Random;
using engine::RenderSettings;
using engine::Rgba;
using engine::RoundedImage;
using engine::SceneManager;
using engine::SdlPlatform;
using engine::ShaderKind;
using engine::Text;
using engine::TextAnchor;
using engine::TextMesh;
using engine::Time;
using engine::Transform;
using engine::UI;
using engine::Vec3;
using engine::VirtualDisplay;

namespace {
constexpr int kW = 720, kH = 1280;

// Moves the camera and the "character" along +z each frame, as a run does.
class Runner : public Component {
public:
    float speed = 12.0f;
    // x is computed afresh from the time, a sway of 2 units either way with a period of about 9
    // seconds, while z adds up. At speed 12 and 60 frames a second the rig advances 0.2 units per
    // frame.
    void Update() override {
        Vec3 p = transform()->position();
        transform()->SetPosition({std::sin(Time::time * 0.7f) * 2.0f, p.y, p.z + speed * Time::deltaTime});
    }
};

// Debris: a floor's pieces flying out and tumbling, forever (the worst case of a burst).
class Tumble : public Component {
public:
    Vec3 velocity, spin;
    Vec3 origin;
    float age = 0;
    void Update() override {
        age += Time::deltaTime;
        // Every two seconds the piece returns to its origin, so the amount of debris stays
        // constant however long the run lasts. Setting age to exactly 0 also marks the frame for
        // the last line of Update.
        if (age > 2.0f) {
            age = 0;
            transform()->SetPosition(origin);
        }
        velocity.y -= 9.81f * Time::deltaTime;
        transform()->SetPosition(transform()->position() + velocity * Time::deltaTime);
        transform()->Rotate(spin * Time::deltaTime);
        // Undoes the fall speed that gravity has built up, about 20 units a second after two
        // seconds, so the next burst rises again. Only y needs it; the sideways speed never
        // changes.
        if (age == 0) velocity.y = 6.0f;
    }
};

// A null parent places the object at the root of the scene. The renderer is returned so that
// callers can reach the object and add to it.
MeshRenderer* Put(Transform* parent, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& m, Vec3 p,
                  Vec3 s, const char* name = "part") {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(p);
    go->transform()->SetLocalScale(s);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    // The material is shared, not copied, so a change to it later shows on every piece built with
    // it.
    r->SetSharedMaterial(m);
    return r;
}

TextMesh* Label(Transform* parent, const std::string& text, Vec3 p, int size) {
    auto* go = GameObject::Create("label", parent);
    go->transform()->SetLocalPosition(p);
    auto* t = go->AddComponent<TextMesh>();
    t->text = text;
    t->fontSize = size;
    return t;
}

std::shared_ptr<Mesh> HumanMesh() {
    // Four parts are merged into one mesh with a colour each, so a human is a single object to
    // draw. The feet stand at y = 0: a leg is 0.7 high and centred at 0.35. Callers pass a white
    // material, which leaves the part colours as they are.
    auto cube = Mesh::Cube(), sphere = Mesh::Sphere(8);
    return Mesh::Combine({{cube, Matrix4::TRS({0, 1.0f, 0}, {}, {0.5f, 0.7f, 0.3f}), {0.9f, 0.3f, 0.3f}},
                          {sphere, Matrix4::TRS({0, 1.6f, 0}, {}, {0.4f, 0.4f, 0.4f}), {1.0f, 0.8f, 0.6f}},
                          {cube, Matrix4::TRS({-0.15f, 0.35f, 0}, {}, {0.18f, 0.7f, 0.2f}), {0.2f, 0.2f, 0.5f}},
                          {cube, Matrix4::TRS({0.15f, 0.35f, 0}, {}, {0.18f, 0.7f, 0.2f}), {0.2f, 0.2f, 0.5f}}},
                         "Human");
}

// Sets up what both scenes share and returns the moving rig through the parameter. Whatever is
// parented to the rig travels with the camera.
void CommonWorld(Transform*& rig) {
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.75f, 0.87f, 1.0f};
    RenderSettings::fogStartDistance = 40;
    // Fog is complete at 160, well inside the camera's far plane of 300, so objects fade out
    // before they are clipped.
    RenderSettings::fogEndDistance = 160;
    auto sky = Material::Create(ShaderKind::Sky);
    sky->SetColor("_TopColor", {0.35f, 0.6f, 1.0f});
    sky->SetColor("_HorizonColor", {0.8f, 0.9f, 1.0f});
    RenderSettings::skybox = sky;
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quat::Euler(50, -30, 0));
    auto* l = sun->AddComponent<Light>();
    l->shadows = LightShadows::Hard;
    l->shadowStrength = 0.5f;
    auto* r = GameObject::Create("Rig");
    r->AddComponent<Runner>();
    // The camera is a child of the rig, so Runner moves it without touching it: it stays 9 above
    // and 11 behind, tilted down by 30 degrees.
    auto* cam = GameObject::Create("Main Camera", r->transform());
    cam->tag = "MainCamera";
    cam->transform()->SetLocalPosition({0, 9, -11});
    cam->transform()->SetLocalRotation(Quat::Euler(30, 0, 0));
    cam->AddComponent<Camera>()->farClipPlane = 300;
    rig = r->transform();

    // The interface on top: a bar, a caption and a rounded button, as in the game screen.
    Canvas* canvas = UI::CreateCanvas("Canvas");
    auto* bar = UI::CreateRect("bar", canvas->transform(), {0.5f, 1}, {0.5f, 1}, {0, -120}, {520, 36});
    auto* bg = bar->gameObject()->AddComponent<RoundedImage>();
    bg->SetRadius(18);
    bg->color = {0, 0, 0, 0.35f};
    // Anchored from corner to corner with no offset, the fill covers the whole bar, and the fill
    // amount then shows 60 percent of it. The radius of 18 is half the bar's height of 36, which
    // makes the ends fully round.
    auto* fill = UI::CreateRect("fill", bar->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* fi = fill->gameObject()->AddComponent<RoundedImage>();
    fi->SetRadius(18);
    fi->type = Image::Type::Filled;
    fi->SetFillAmount(0.6f);
    auto* cap = UI::CreateRect("caption", canvas->transform(), {0.5f, 1}, {0.5f, 1}, {0, -60}, {600, 70});
    auto* t = cap->gameObject()->AddComponent<Text>();
    t->text = "LEVEL 3";
    t->fontSize = 56;
    t->alignment = TextAnchor::MiddleCenter;
}

// Every position and speed is computed from loop indices, without random numbers, so the scene is
// the same in each run and figures can be compared.
void BuildRunScene() {
    Transform* rig = nullptr;
    CommonWorld(rig);
    auto cube = Mesh::Cube(), cyl = Mesh::Cylinder(12);
    auto road = Material::Create(ShaderKind::Lit, {0.55f, 0.58f, 0.62f});
    auto grass = Material::Create(ShaderKind::Lit, {0.45f, 0.8f, 0.4f});
    auto good = Material::Create(ShaderKind::Lit, {0.2f, 0.85f, 0.3f, 0.6f});
    good->SetTransparent(true);
    auto bad = Material::Create(ShaderKind::Lit, {0.95f, 0.25f, 0.2f, 0.6f});
    bad->SetTransparent(true);
    auto floorMat = Material::Create(ShaderKind::Lit, {0.95f, 0.8f, 0.5f});
    auto human = HumanMesh();
    auto skin = Material::Create(ShaderKind::Lit, Rgba::white());
    auto* world = GameObject::Create("World")->transform();
    Put(world, Mesh::Plane(4), grass, {0, -0.05f, 300}, {30, 1, 70});
    // Slabs of length 10 with centres at 5, 15 and so on up to 595, which makes an unbroken road
    // from 0 to 600.
    for (int i = 0; i < 60; ++i) Put(world, cube, road, {0, 0, i * 10.0f + 5}, {8, 0.1f, 10});
    // A gate's caption ("+12", "x3"), appended: GCC 12 at -O3 warns, wrongly, of overlapping
    // copies when a literal is put in front of a string.
    auto caption = [](char sign, int n) {
        std::string text(1, sign);
        text += std::to_string(n);
        return text;
    };
    for (int g = 0; g < 14; ++g) {
        float z = 30 + g * 40.0f;
        // The two panels are 3.8 wide and centred at -2 and 2, so a gap of 0.2 stays between them.
        // Both are see-through, which puts the gates in the transparent pass. The captions sit 0.2
        // nearer to the camera than the panels.
        Put(world, cube, good, {-2, 2, z}, {3.8f, 4, 0.2f});
        Put(world, cube, bad, {2, 2, z}, {3.8f, 4, 0.2f});
        Label(world, caption('+', 10 + g), {-2, 2.5f, z - 0.2f}, 20);
        Label(world, caption('x', 2 + g % 3), {2, 2.5f, z - 0.2f}, 20);
    }
    for (int b = 0; b < 10; ++b) {
        float z = 50 + b * 55.0f;
        // Floors are 1.9 high and 2 apart, so a thin gap shows between them, and the sixth ends at
        // 11.95. The building's label hangs above that and 0.1 in front of the face, which is at z
        // - 2.5.
        for (int f = 0; f < 6; ++f) Put(world, cube, floorMat, {0, 1 + f * 2.0f, z}, {7, 1.9f, 5});
        Label(world, std::to_string(20 + b * 5), {0, 14, z - 2.6f}, 24);
        // Debris of the floor being smashed.
        for (int d = 0; d < 24; ++d) {
            auto* r = Put(world, cube, floorMat, {0, 2, z - 3}, {0.6f, 0.5f, 0.6f}, "debris");
            auto* t = r->gameObject()->AddComponent<Tumble>();
            // Must match the position given to Put, or the piece would jump to another place on
            // its first restart.
            t->origin = {0, 2, z - 3};
            // The sine and cosine fan the 24 pieces out: up to 5 sideways and between 0 and -6
            // along z, towards the approaching camera. Ten buildings make 240 such pieces, all
            // moving from the first frame.
            t->velocity = {std::cos(d * 0.7f) * 5, 6, -3 + std::sin(d * 1.3f) * 3};
            t->spin = {90.0f + d * 10, 45, 120};
        }
    }
    for (int h = 0; h < 80; ++h) Put(world, human, skin, {-3.0f + (h % 7), 0, 20 + h * 7.0f}, Vec3::one(), "human");
    // The clouds stand on a ring of radius 120 around z = 200, between 20 and 32 high. Each has a
    // material of its own, unlike the debris.
    for (int c = 0; c < 30; ++c)
        Put(world, Mesh::Sphere(8), Material::Create(ShaderKind::Unlit, Rgba::white()),
            {std::cos(c * 0.9f) * 120, 20 + c % 5 * 3.0f, 200 + std::sin(c * 0.9f) * 120}, {12, 5, 8}, "cloud");
    // The character with its number, its dust and the wind.
    auto* player = Put(rig, human, skin, {0, 0, 0}, {1.4f, 1.4f, 1.4f}, "player");
    // The label is a child of the player and takes on its scale of 1.4, so a local height of 3.2
    // ends up 4.48 above the ground.
    Label(player->transform(), "57", {0, 3.2f, 0}, 18)->billboard = true;
    auto* fx = GameObject::Create("wind", rig)->AddComponent<ParticleSystem>();
    fx->transform()->SetLocalPosition({0, 3, 20});
    fx->main.startLifetime = 1.5f;
    fx->main.startSpeed = 20.0f;
    fx->main.maxParticles = 400;
    // 250 particles a second living 1.5 s level off at 375, just under the cap of 400. That takes
    // 90 frames, so the count is still growing when the 30 warm-up frames are over.
    fx->emission.rateOverTime = 250;
    fx->shape.shapeType = ParticleSystem::ShapeType::Box;
    fx->shape.scale = {14, 8, 1};
    fx->transform()->SetLocalRotation(Quat::Euler(0, 180, 0));
}

void BuildFinaleScene() {
    Transform* rig = nullptr;
    CommonWorld(rig);
    rig->gameObject()->GetComponent<Runner>()->speed = 9.0f;
    auto cyl = Mesh::Cylinder(16);
    auto* world = GameObject::Create("World")->transform();
    for (int i = 0; i < 100; ++i) {
        // Runs from 0 to 1 over the hundred platforms. Multiplied by 0.8 it stops the hue before
        // it comes round to red again, so the first and last platforms differ.
        float h = static_cast<float>(i) / 99.0f;
        // Each platform has its own colour and therefore its own material, so this scene asks for
        // a hundred materials where the run shares a few.
        auto m = Material::Create(ShaderKind::Lit, Rgba::HSVToRGB(h * 0.8f, 0.6f, 1.0f));
        float z = 10 + i * 6.0f;
        Put(world, cyl, m, {0, 0, z}, {5.5f, 0.25f, 5.5f}, "platform");
        auto* t = Label(world, std::to_string(i + 1) + "x", {0, 0.3f, z}, 22);
        // Turned by 90 degrees about x, the text lies flat on its platform.
        t->transform()->SetLocalRotation(Quat::Euler(90, 0, 0));
    }
    // The ragdoll flying ahead of the camera.
    auto human = HumanMesh();
    // One rigid human mesh stands in for the ragdoll; no physics runs here, so the figure is about
    // drawing.
    auto* body =
        Put(rig, human, Material::Create(ShaderKind::Lit, Rgba::white()), {0, 4, 6}, {1.6f, 1.6f, 1.6f}, "ragdoll");
    body->transform()->SetLocalRotation(Quat::Euler(60, 20, 30));
    auto* fx = GameObject::Create("trail", body->transform())->AddComponent<ParticleSystem>();
    fx->main.startLifetime = 0.8f;
    fx->main.startSize = 0.6f;
    fx->main.startSpeed = 2.0f;
    // Particles stay where they were emitted instead of moving with the body, which is what draws
    // a trail. At 120 a second for 0.8 s about 96 are alive.
    fx->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    fx->emission.rateOverTime = 120;
}

struct Session {
    // The window owns the GL context that the renderer needs, so it has to outlive the engine,
    // which owns the renderer. Declared first, it is destroyed last.
    std::unique_ptr<SdlPlatform> window;
    std::unique_ptr<Engine> engine;
    // Not owning: it points into the engine and may be used only while ok is true and the engine
    // lives.
    GlRenderer* renderer = nullptr;
    bool ok = false;
    std::string why;
};

Session Open() {
    Session s;
    Engine::ResetGlobals();
    Log::SetEcho(LogLevel::Error, false);
    // A fixed seed, so whatever draws random numbers does the same in every run.
    Random::InitState(1);
    // The order matters: EnsureDisplay may have to start a display before DisplayAvailable can
    // find one. On failure ok stays false and why tells the benchmark what to report.
    if (!VirtualDisplay::EnsureDisplay() || !SdlPlatform::DisplayAvailable()) {
        s.why = "no display";
        return s;
    }
    SdlPlatform::Options o;
    o.hidden = true;
    o.audio = false;
    o.width = kW;
    o.height = kH;
    // Has to come before the GlRenderer, which needs a current GL context when it is built.
    s.window = std::make_unique<SdlPlatform>(o);
    if (!s.window->ok()) {
        s.why = s.window->error();
        return s;
    }
    auto r = std::make_unique<GlRenderer>();
    s.renderer = r.get();
    // Presented as the game presents its window (without multisampling it draws straight into
    // it); the window is hidden, so nothing is shown. VALTORIS_BENCH_OFFSCREEN=1 draws into a
    // frame target of the renderer's own instead, as tests do.
    r->SetPresentToWindow(std::getenv("VALTORIS_BENCH_OFFSCREEN") == nullptr);
    if (!r->ok()) {
        s.why = r->error();
        return s;
    }
    // The engine runs on the headless platform at the same size, and the SDL window only supplies
    // the GL context, so no real input reaches the scene.
    s.engine = std::make_unique<Engine>(std::make_unique<HeadlessPlatform>(kW, kH), std::move(r));
    s.ok = true;
    return s;
}

// Runs frames and reports the median and 99th percentile of the whole frame (game, render and
// the GPU finishing it; glFinish waits for the software rasteriser).
void Measure(benchmark::State& state, Session& s, int warmup, int frames) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    // Untimed frames take the costs of first use, such as uploads. The glFinish after them drains
    // their queued work, which would otherwise be charged to the first sample.
    for (int i = 0; i < warmup; ++i) s.engine->Frame(1.0 / 60.0);
    glFinish();
    for (auto _ : state) {
        // Samples are dropped at the start of each iteration, so the figures describe the last
        // one. All benchmarks that call Measure run a single iteration.
        ms.clear();
        for (int i = 0; i < frames; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            // The scene advances by a fixed 1/60 s however long the frame took, so a slow machine
            // draws the same pictures as a fast one.
            s.engine->Frame(1.0 / 60.0);
            glFinish();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    std::sort(ms.begin(), ms.end());
    // Rounds to the nearest rank. With 300 samples the median is element 150 and the 99th
    // percentile is element 296 (0.99 * 299 + 0.5 = 296.51, cut down). At least one frame must
    // have been measured.
    auto pct = [&](double p) { return ms[std::min(ms.size() - 1, static_cast<size_t>(p * (ms.size() - 1) + 0.5))]; };
    state.counters["median_ms"] = pct(0.5);
    state.counters["p99_ms"] = pct(0.99);
    state.counters["max_ms"] = ms.back();
    // Read once after the loop, so draws and triangles belong to the last frame and are not
    // averages.
    const auto& st = s.renderer->stats();
    state.counters["draws"] = st.drawCalls;
    state.counters["triangles"] = st.triangles;
    state.counters["samples"] = s.renderer->samples();
}

void Close(Session& s) {
    // Globals are reset while the engine still exists, then the engine goes with its renderer, and
    // the window with the GL context goes last. Another order would leave GL objects to be freed
    // without a context.
    Engine::ResetGlobals();
    s.engine.reset();
    s.window.reset();
}

void BM_RenderRun(benchmark::State& state) {
    Session s = Open();
    if (!s.ok) {
        state.SkipWithError(s.why.c_str());
        return;
    }
    // The benchmark's argument is the number of samples asked for, 0 or 4. It is set before
    // Measure runs the first frame.
    QualitySettings::antiAliasing = static_cast<int>(state.range(0));
    BuildRunScene();
    // 330 frames are 5.5 s, in which the rig covers 66 units: past the first gate at 30 and
    // through the first building at 50, with the debris restarting twice.
    Measure(state, s, 30, 300);
    Close(s);
}

void BM_RenderFinale(benchmark::State& state) {
    Session s = Open();
    if (!s.ok) {
        state.SkipWithError(s.why.c_str());
        return;
    }
    QualitySettings::antiAliasing = static_cast<int>(state.range(0));
    BuildFinaleScene();
    Measure(state, s, 30, 300);
    Close(s);
}

// The whole game from the loading scene, played by the autopilot: frames of the run (from the
// start tap to the sprint) and of the finale (the sprint, the hit and the flight over the
// platforms) are measured separately.
void BM_RenderWholeGame(benchmark::State& state) {
    Session s = Open();
    if (!s.ok) {
        state.SkipWithError(s.why.c_str());
        return;
    }
    // A fresh player in a folder of its own, so the level played is always the first one.
    std::string dir = (std::filesystem::temp_directory_path() / "valtoris-bench-render").string();
    // Cleared before it is created again, so progress saved by an earlier run cannot change which
    // level is played. The path is set before the first scene loads.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Application::persistentDataPath = dir;
    EventLog::SetFile("");
    std::string err;
    SettingsFile::Load(std::string(VALTORIS_SOURCE_DIR) + "/assets", err);
    RegisterContent(ContentOptions{});
    SceneManager::LoadSceneImmediate(0);
    Autopilot bot(1);
    s.renderer->profilePasses = std::getenv("VALTORIS_PROFILE_PASSES") != nullptr;
    // Pass times summed over the frames, index 0 for the run and 1 for the finale.
    GlRenderer::Stats sums[2];
    // The most a frame of each phase of the level asks of the GPU: the start screen before the
    // tap, the run, the finale, and the end panel after it.
    const char* phaseNames[] = {"start", "run", "finale", "end"};
    struct Peak {
        int draws = 0, triangles = 0, meshes = 0, shadowCasters = 0;
        size_t textureBytes = 0;
        long frames = 0;
    } peaks[4];
    // Turns true with the first frame of play and stays so. It is the only thing that tells the
    // start screen from the end panel, since isGame is false in both.
    bool started = false;
    std::vector<double> run, finale, runDraw, finaleDraw;
    for (auto* v : {&run, &finale, &runDraw, &finaleDraw}) v->reserve(8000);
    // The feed holds a reference to bot, which is destroyed before the session, so it is taken off
    // again after the loop.
    s.engine->SetInputFeed([&bot](std::vector<InputEvent>& events) { bot.Think(events); });
    for (auto _ : state) {
        // Stops when the autopilot is finished, or after 14400 frames, which are 240 simulated
        // seconds, so a stuck game cannot hang the benchmark.
        for (int frame = 0; frame < 60 * 240 && !bot.finished(); ++frame) {
            // Start-up applies the quality class; the benchmark's argument overrides it.
            if (state.range(0) >= 0) QualitySettings::antiAliasing = static_cast<int>(state.range(0));
            auto t0 = std::chrono::steady_clock::now();
            s.engine->Frame(1.0 / 60.0);
            glFinish();
            auto t1 = std::chrono::steady_clock::now();
            double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
            // From the moment the game's part of the frame ended and drawing began.
            double drawMs = std::chrono::duration<double, std::milli>(t1 - s.engine->renderStartedAt()).count();
            PlayerScript* p = PlayerScript::scr.get();
            // There is no player outside a level, for example while loading; such frames are
            // played but not counted.
            if (p) {
                bool inFinale = p->isTackleMode() || (EndEnemy::scr && EndEnemy::scr->isFlying());
                started = started || SA::Hide::isGame;
                // The result indexes phaseNames and peaks. In play it is 2 in the finale and 1
                // before it; out of play it is 3 once the level has been started and 0 until then.
                int phase = SA::Hide::isGame ? (inFinale ? 2 : 1) : (started ? 3 : 0);
                const auto& st = s.renderer->stats();
                Peak& peak = peaks[phase];
                // The rest of a frame's draws (sky, particles, texts, interface) is their difference.
                if (st.drawCalls > peak.draws) {
                    // Meshes and shadow casters are kept from the frame with the most draws so
                    // that they can be subtracted from it. The comparison must come before
                    // peak.draws is raised below. The other maxima are independent and may come
                    // from different frames.
                    peak.meshes = st.meshes;
                    peak.shadowCasters = st.shadowCasters;
                }
                peak.draws = std::max(peak.draws, st.drawCalls);
                peak.triangles = std::max(peak.triangles, st.triangles);
                peak.textureBytes = std::max(peak.textureBytes, st.textureBytes);
                ++peak.frames;
            }
            // The start screen and the end panel count towards the peaks above but not towards the
            // frame times.
            if (!SA::Hide::isGame || !p) continue;
            bool fin = p->isTackleMode() || (EndEnemy::scr && EndEnemy::scr->isFlying());
            (fin ? finale : run).push_back(ms);
            (fin ? finaleDraw : runDraw).push_back(drawMs);
            const auto& st = s.renderer->stats();
            auto& sum = sums[fin ? 1 : 0];
            sum.clearMs += st.clearMs;
            sum.shadowMs += st.shadowMs;
            sum.opaqueMs += st.opaqueMs;
            sum.skyMs += st.skyMs;
            sum.transparentMs += st.transparentMs;
            sum.particleMs += st.particleMs;
            sum.textMs += st.textMs;
            sum.interfaceMs += st.interfaceMs;
            sum.presentMs += st.presentMs;
        }
    }
    s.engine->SetInputFeed(nullptr);
    // Sorts the samples in place, which leaves their number intact for the averages below. A phase
    // that was never reached adds no counters at all, rather than zeros.
    auto report = [&](std::vector<double>& v, const char* name) {
        if (v.empty()) return;
        std::sort(v.begin(), v.end());
        auto pct = [&](double p) { return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))]; };
        state.counters[std::string(name) + "_median_ms"] = pct(0.5);
        state.counters[std::string(name) + "_p99_ms"] = pct(0.99);
        state.counters[std::string(name) + "_frames"] = static_cast<double>(v.size());
    };
    report(run, "run");
    report(finale, "finale");
    report(runDraw, "run_draw");
    report(finaleDraw, "finale_draw");
    if (s.renderer->profilePasses)
        for (int i = 0; i < 2; ++i) {
            // Each frame added to a sum also added one sample to the matching vector, so its size
            // is the divisor. The 1 avoids dividing by zero when a phase had no frames.
            double n = std::max<size_t>(1, (i ? finale : run).size());
            const auto& m = sums[i];
            std::printf(
                "%s per pass (ms): clear %.2f shadow %.2f opaque %.2f sky %.2f transparent %.2f particles %.2f "
                "text %.2f interface %.2f present %.2f\n",
                i ? "finale" : "run", m.clearMs / n, m.shadowMs / n, m.opaqueMs / n, m.skyMs / n, m.transparentMs / n,
                m.particleMs / n, m.textMs / n, m.interfaceMs / n, m.presentMs / n);
        }
    for (int i = 0; i < 4; ++i) {
        if (!peaks[i].frames) continue;
        std::string n = phaseNames[i];
        state.counters[n + "_draws_max"] = peaks[i].draws;
        state.counters[n + "_triangles_max"] = peaks[i].triangles;
        state.counters[n + "_draws_max_meshes"] = peaks[i].meshes;
        state.counters[n + "_draws_max_shadow"] = peaks[i].shadowCasters;
        state.counters[n + "_texture_mb_max"] = static_cast<double>(peaks[i].textureBytes) / (1024.0 * 1024.0);
        state.counters[n + "_phase_frames"] = static_cast<double>(peaks[i].frames);
    }
    state.counters["samples"] = s.renderer->samples();
    Close(s);
}
}  // namespace

BENCHMARK(BM_RenderRun)->Arg(0)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFinale)->Arg(0)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);
// An argument of -1 keeps the antialiasing that the game chooses, and 0 forces it off. One
// iteration is all that makes sense: in a second one the autopilot would already be finished and
// no frame would run.
BENCHMARK(BM_RenderWholeGame)->Arg(-1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// The benchmarks below this line run as well: they register themselves during static
// initialisation, before main starts.
BENCHMARK_MAIN();

namespace {
// The floor under the other figures: a camera with nothing to draw, so what remains is clearing,
// an optional sky and presenting. The second argument picks a plain colour (0) or the sky (1).
void BM_RenderEmpty(benchmark::State& state) {
    Session s = Open();
    if (!s.ok) {
        state.SkipWithError(s.why.c_str());
        return;
    }
    QualitySettings::antiAliasing = static_cast<int>(state.range(0));
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<Camera>();
    if (state.range(1) == 0)
        c->clearFlags = Camera::ClearFlags::SolidColor;
    else {
        auto sky = Material::Create(ShaderKind::Sky);
        RenderSettings::skybox = sky;
    }
    Measure(state, s, 30, 200);
    Close(s);
}
}  // namespace
BENCHMARK(BM_RenderEmpty)->Args({0, 0})->Args({4, 0})->Args({0, 1})->Iterations(1)->Unit(benchmark::kMillisecond);
namespace {
// Isolates the cost per object. The cubes share a mesh and a material and cover few pixels, so the
// time for 400 minus the time for 10, divided by 390, is roughly the price of one more object.
void BM_RenderManySmall(benchmark::State& state) {
    Session s = Open();
    if (!s.ok) {
        state.SkipWithError(s.why.c_str());
        return;
    }
    QualitySettings::antiAliasing = 0;
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->clearFlags = Camera::ClearFlags::SolidColor;
    auto cube = Mesh::Cube();
    auto m = Material::Create();
    // Rows of 20 at a spacing of 0.5, with cubes of 0.1 so that they never overlap. Cube 0 is at
    // (-5, -5) and cube 399 at (4.5, 4.5), all at a depth of 30.
    for (int i = 0; i < state.range(0); ++i)
        Put(nullptr, cube, m, {(i % 20) * 0.5f - 5, (i / 20) * 0.5f - 5, 30}, {0.1f, 0.1f, 0.1f});
    Measure(state, s, 30, 200);
    Close(s);
}
}  // namespace
BENCHMARK(BM_RenderManySmall)->Arg(10)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond);
