/*
 * Builds the track's objects from simple shapes and registers each as a prefab under a "Track/"
 * name. A builder receives a bare root, adds trigger volumes, scripts and drawn children, and
 * wires the script's fields to them. Combined meshes and animator controllers are kept in statics
 * and shared by all instances, with colours mostly stored in the vertices so that one material
 * serves many shapes. The animators' poses find children by name, so names in a builder and its
 * controller must agree. SetGate and SetPortal fill in a level's values after an object has been
 * built.
 */
#include "TrackTemplates.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TrackLook.h"
#include "content/gameplay/RunLook.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorCondition.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorLayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Maths.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "game/environment/ClearWhenPassed.h"
#include "game/gameplay/PortalScript.h"
#include "game/gameplay/PortalTrigger.h"
#include "game/track/BruchScript.h"
#include "game/track/BuildingScript.h"
#include "game/track/FlyingDebris.h"
#include "game/track/HumanScript.h"
#include "game/track/MineScript.h"
#include "game/track/MulScript.h"
#include "game/track/PowerUpScript.h"
#include "game/track/SpikeScript.h"
#include "game/ui_kit/HudPiece.h"

using engine::Animator;
using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::AnimatorLayer;
using engine::BoxCollider;
using engine::GameObject;
using engine::Material;
using engine::Matrix4;
using engine::Mesh;
using engine::MeshRenderer;
using engine::ParticleSystem;
using engine::Prefab;
using engine::Quat;
using engine::Resources;
using engine::Rgba;
using engine::SphereCollider;
using engine::TextAnchor;
using engine::TextMesh;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
namespace Maths = engine::Maths;

namespace {
using Piece = Mesh::CombineInstance;

// One piece of a combined mesh: the shape is scaled, then turned, then moved. The angles are in
// degrees. White is the default because it leaves the material's own colour unchanged.
Piece Part(const std::shared_ptr<Mesh>& shape, Vec3 at, Vec3 size, Rgba color = Rgba::white(), Vec3 euler = {}) {
    return Piece{shape, Matrix4::TRS(at, Quat::Euler(euler), size), color};
}

GameObject* Child(const char* name, Transform* parent, Vec3 localPosition = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    return go;
}

// Sets the shared material rather than a private copy, so recolouring that material reaches every
// object shown through here.
MeshRenderer* Show(GameObject& go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    auto* mr = go.AddComponent<MeshRenderer>();
    mr->mesh = std::move(mesh);
    mr->SetSharedMaterial(std::move(material));
    return mr;
}

// Creates a centred world label in the kit's font and tags it as a HudPiece with the Label role,
// so a label made another way would lack that tag.
TextMesh* Label(GameObject& go, int fontSize, Rgba color) {
    auto* t = go.AddComponent<TextMesh>();
    go.AddComponent<ui_kit::HudPiece>()->role = ui_kit::HudPiece::Role::Label;
    t->font = TrackLook::LabelFont();
    t->fontSize = fontSize;
    t->characterSize = 1.0f;
    t->color = color;
    t->outlineColor = {0, 0, 0, 0.7f};
    t->anchor = TextAnchor::MiddleCenter;
    return t;
}

// A short burst of particles, played by code.
ParticleSystem* Burst(GameObject& go, Rgba a, Rgba b, int count, float speed, float size, float life) {
    auto* ps = go.AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = life;
    // Life, speed and size are ranges below the given maximum, so the particles do not move as one
    // shell. A life of 0.6 gives lifetimes from 0.36 to 0.6.
    ps->main.startLifetime = {life * 0.6f, life};
    ps->main.startSpeed = {speed * 0.5f, speed};
    ps->main.startSize = {size * 0.6f, size};
    ps->main.startColor = {a, b};
    ps->main.gravityModifier = 0.5f;
    // Particles already in the air stay where they were thrown, even if the object that threw them
    // moves on.
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    // Room for exactly one burst, which matches the single burst of count particles at time 0; the
    // rate over time is zero.
    ps->main.maxParticles = count;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {ParticleSystem::Burst{0.0f, count, 1, 0.01f}};
    ps->shape.shapeType = ParticleSystem::ShapeType::Sphere;
    ps->shape.radius = 0.4f;
    ps->sizeOverLifetime.enabled = true;
    ps->colorOverLifetime.enabled = true;
    return ps;
}

// A soft glow that loops while its pickup waits.
ParticleSystem* Glow(GameObject& go, Rgba c) {
    auto* ps = go.AddComponent<ParticleSystem>();
    ps->main.playOnAwake = true;
    ps->main.loop = true;
    ps->main.duration = 1.0f;
    ps->main.startLifetime = {0.8f, 1.2f};
    ps->main.startSpeed = {0.2f, 0.6f};
    ps->main.startSize = {0.2f, 0.4f};
    ps->main.startColor = c;
    ps->main.maxParticles = 24;
    // Twelve particles a second living at most 1.2 seconds means about 14 alive at once, so the
    // limit of 24 is not reached.
    ps->emission.rateOverTime = 12.0f;
    ps->shape.shapeType = ParticleSystem::ShapeType::Sphere;
    ps->shape.radius = 0.6f;
    ps->colorOverLifetime.enabled = true;
    return ps;
}

// ---- Gates ----

const Rgba kPost{0.95f, 0.95f, 0.98f, 1};
// Height of the gate's panel. Posts, beam, trigger volume and label are all derived from it, so a
// change here moves them together.
constexpr float kGateHeight = 2.8f;

// Gates and portal frames come in a few widths only (half the road, a third, the whole road),
// and a level places dozens of them: each width's shape is combined once and shared.
template <typename Make>
std::shared_ptr<Mesh> SharedByWidth(std::vector<std::pair<float, std::shared_ptr<Mesh>>>& made, float width,
                                    Make make) {
    // An exact float comparison is enough because the callers compute their widths from the same
    // expressions. A width that differed in its last digit would only get a mesh of its own.
    for (const auto& [w, mesh] : made)
        if (w == width) return mesh;
    // The make function runs only for a width not seen before. The pointer is returned by value,
    // so later growth of the list cannot invalidate it.
    made.emplace_back(width, make());
    return made.back().second;
}

// For a width of 4 the posts stand at x = -1.9 and 1.9, which keeps their 0.2 thickness inside the
// gate. Their centre height and their y scale are both 1.5, so a cylinder two units tall stands on
// the road and ends at 3, within the beam that runs from 2.86 to 3.04.
std::shared_ptr<Mesh> GatePosts(float width) {
    static std::vector<std::pair<float, std::shared_ptr<Mesh>>> made;
    return SharedByWidth(made, width, [width] {
        const float half = width * 0.5f;
        return Mesh::Combine({Part(TrackLook::Cylinder(), {-half + 0.1f, kGateHeight * 0.5f + 0.1f, 0},
                                   {0.2f, kGateHeight * 0.5f + 0.1f, 0.2f}, kPost),
                              Part(TrackLook::Cylinder(), {half - 0.1f, kGateHeight * 0.5f + 0.1f, 0},
                                   {0.2f, kGateHeight * 0.5f + 0.1f, 0.2f}, kPost),
                              Part(TrackLook::Cube(), {0, kGateHeight + 0.15f, 0}, {width, 0.18f, 0.2f}, kPost)},
                             "GatePosts");
    });
}

// Builds one gate of the given width around the root's origin, standing on the road. The MulScript
// goes on the root beside the trigger volume, and this function gives it the panel's renderer, the
// label and both materials. Type and value are set later through SetGate.
void BuildGate(GameObject& root, float width) {
    auto* gate = root.AddComponent<MulScript>();
    auto* volume = root.AddComponent<BoxCollider>();
    volume->SetIsTrigger(true);
    // The volume is 3.2 tall and centred at 1.6, so it starts at road level and reaches a little
    // above the posts.
    volume->SetSize({width, kGateHeight + 0.4f, 0.8f});
    volume->SetCenter({0, (kGateHeight + 0.4f) * 0.5f, 0});

    GameObject* panel = Child("Panel", root.transform(), {0, kGateHeight * 0.5f, 0});
    // A unit cube stretched by the transform, so one mesh fits every width. The posts cannot be
    // made this way, since stretching would change their thickness too; that is why they are built
    // per width.
    static auto panelMesh = Mesh::Combine({Part(TrackLook::Cube(), {}, {1, 1, 1})}, "GatePanel");
    panel->transform()->SetLocalScale({width - 0.3f, kGateHeight, 0.12f});
    gate->mr = Show(*panel, panelMesh, TrackLook::GateGood());
    gate->mr->castShadows = false;

    GameObject* posts = Child("Posts", root.transform());
    Show(*posts, GatePosts(width), TrackLook::Figure());

    // The panel is 0.12 thick, so its front face lies at z = -0.06. At -0.12 the label stands
    // clear in front of it, on the side from which the gate is read.
    GameObject* label = Child("Label", root.transform(), {0, kGateHeight * 0.55f, -0.12f});
    gate->txt = Label(*label, 14, Rgba::white());
    gate->matGood = TrackLook::GateGood();
    gate->matBad = TrackLook::GateBad();
}

// ---- Portals ----

std::shared_ptr<Mesh> MakeKindSymbol(PortalFusion kind) {
    // The colours go into the vertices, so all symbols can be drawn with the one white Figure
    // material.
    const Rgba c = RunLook::KindColor(kind);
    const Rgba s = RunLook::KindShade(kind);
    switch (kind) {
        case PortalFusion::Human:
            return Mesh::Combine({Part(Mesh::Capsule(8), {0, -0.15f, 0}, {0.35f, 0.3f, 0.35f}, s),
                                  Part(TrackLook::Sphere(), {0, 0.35f, 0}, {0.36f, 0.36f, 0.36f}, c)},
                                 "SymbolHuman");
        case PortalFusion::Fire:
            return Mesh::Combine(
                {Part(TrackLook::Cone(), {0, 0, 0}, {0.6f, 0.9f, 0.6f}, c),
                 Part(TrackLook::Cone(), {0, -0.1f, -0.05f}, {0.35f, 0.55f, 0.35f}, {1, 0.85f, 0.2f, 1})},
                "SymbolFire");
        case PortalFusion::Heart:
            // Two overlapping balls form the lobes, and a cone turned by 180 degrees about z forms
            // the point at the bottom.
            return Mesh::Combine({Part(TrackLook::Sphere(), {-0.17f, 0.12f, 0}, {0.42f, 0.42f, 0.3f}, c),
                                  Part(TrackLook::Sphere(), {0.17f, 0.12f, 0}, {0.42f, 0.42f, 0.3f}, c),
                                  Part(TrackLook::Cone(), {0, -0.2f, 0}, {0.72f, 0.5f, 0.3f}, c, {0, 0, 180})},
                                 "SymbolHeart");
        case PortalFusion::Thunder: {
            // The outline of the bolt as a closed zigzag of six points, extruded to a depth of
            // 0.15. The extruded mesh is new and belongs to this symbol alone, so colouring it as
            // a whole does not touch a shared shape.
            const std::vector<Vec2> bolt{{0.1f, 0.5f},    {-0.25f, -0.05f}, {-0.02f, -0.05f},
                                         {-0.12f, -0.5f}, {0.25f, 0.1f},    {0.02f, 0.1f}};
            auto m = Mesh::Extrude(bolt, 0.15f);
            m->SetColor(c);
            return m;
        }
        case PortalFusion::Water:
            return Mesh::Combine({Part(TrackLook::Sphere(), {0, -0.1f, 0}, {0.55f, 0.55f, 0.55f}, c),
                                  Part(TrackLook::Cone(), {0, 0.28f, 0}, {0.4f, 0.45f, 0.4f}, c)},
                                 "SymbolWater");
    }
    // Reached only by a kind without a case above. This is the shared sphere itself, so it must
    // not be recoloured here.
    return TrackLook::Sphere();
}

// Made once per kind, like the other shapes here: every portal and every human's pickups show
// the same five symbols, and a level has hundreds of them.
std::shared_ptr<Mesh> KindSymbol(PortalFusion kind) {
    // The kind is used directly as the index, so it must be a real one, below kPortalFusionCount.
    // Each slot is filled on first use.
    static std::array<std::shared_ptr<Mesh>, kPortalFusionCount> made;
    std::shared_ptr<Mesh>& m = made[static_cast<size_t>(kind)];
    if (!m) m = MakeKindSymbol(kind);
    return m;
}

// Builds one gate of a portal, with the symbols and materials of all fusion kinds prepared.
// Switching the kind later then needs no new objects, only a choice from fusionObjects.
void BuildPortalGate(GameObject& go, float width) {
    go.tag = "Portal";
    auto* trigger = go.AddComponent<PortalTrigger>();
    auto* volume = go.AddComponent<BoxCollider>();
    volume->SetIsTrigger(true);
    const float height = 3.4f;
    // Slightly narrower than the gate: neighbouring volumes in a layout stay 0.1 apart instead of
    // touching.
    volume->SetSize({width - 0.1f, height, 0.8f});
    volume->SetCenter({0, height * 0.5f, 0});

    GameObject* outer = Child("Frame", go.transform());
    // A list separate from that of the gate posts, because the same width stands for a different
    // shape there.
    static std::vector<std::pair<float, std::shared_ptr<Mesh>>> frames;
    const auto frame = SharedByWidth(frames, width, [width, height] {
        const float half = width * 0.5f;
        return Mesh::Combine({Part(TrackLook::Cube(), {-half + 0.15f, height * 0.5f, 0}, {0.3f, height, 0.35f}),
                              Part(TrackLook::Cube(), {half - 0.15f, height * 0.5f, 0}, {0.3f, height, 0.35f}),
                              Part(TrackLook::Cube(), {0, height - 0.15f, 0}, {width, 0.3f, 0.35f})},
                             "PortalFrame");
    });
    trigger->mrOut = Show(*outer, frame, TrackLook::PortalOuter(PortalFusion::Human));
    // The panel fills the opening. It is 3.1 high, up to the lower edge of the beam, and 0.6
    // narrower than the gate, which is the thickness of the two side posts together.
    GameObject* inner = Child("Panel", go.transform(), {0, (height - 0.3f) * 0.5f, 0});
    inner->transform()->SetLocalScale({width - 0.6f, height - 0.3f, 0.06f});
    trigger->mrIn = Show(*inner, TrackLook::Cube(), TrackLook::PortalInner(PortalFusion::Human));
    trigger->mrIn->castShadows = false;

    // Kinds are added in enum order, so entry k of fusionObjects is the kind with value k. All
    // symbols start switched off.
    for (int k = 0; k < kPortalFusionCount; ++k) {
        const auto kind = static_cast<PortalFusion>(k);
        GameObject* symbol = Child(PortalFusionName(kind), go.transform(), {0, height * 0.5f, -0.2f});
        symbol->transform()->SetLocalScale({1.3f, 1.3f, 1.3f});
        Show(*symbol, KindSymbol(kind), TrackLook::Figure());
        symbol->SetActive(false);
        trigger->fusionObjects.push_back({kind, symbol, TrackLook::PortalOuter(kind), TrackLook::PortalInner(kind)});
    }
    GameObject* label = Child("Label", go.transform(), {0, height + 0.45f, -0.1f});
    // One name per portal, over its frame; the symbol inside says the rest.
    // Small enough that the longest name ("Thunder") keeps a gap to its neighbour's.
    trigger->txt = Label(*label, 5, Rgba::white());
    // Called last, when the renderers, the symbol list and the label are all in place.
    trigger->RefreshLook();
}

// Prepares three layouts, with one, two and three gates, each spanning the whole road. The layout
// for n gates is at index n - 1 of objPortals, so the order of this loop matters.
void BuildPortal(GameObject& root) {
    auto* portal = root.AddComponent<PortalScript>();
    root.AddComponent<ClearWhenPassed>();
    for (int n = 1; n <= 3; ++n) {
        GameObject* layout = Child(("Layout" + std::to_string(n)).c_str(), root.transform());
        const float width = TrackTemplates::kRoadWidth / static_cast<float>(n);
        for (int j = 0; j < n; ++j) {
            // Centres gate j in its share of the road. With three gates on a road of width R, the
            // centres are at -R/3, 0 and R/3.
            GameObject* gate =
                Child(("Gate" + std::to_string(j)).c_str(), layout->transform(),
                      {-TrackTemplates::kRoadWidth * 0.5f + width * (static_cast<float>(j) + 0.5f), 0, 0});
            BuildPortalGate(*gate, width);
        }
        portal->objPortals.push_back(layout);
    }
    // A complete default of two gates, with as many kinds as the count says, so the portal is
    // usable even before SetPortal replaces it. Layout comes after the list of layouts has been
    // filled.
    portal->portal.portalCount = 2;
    portal->portal.fus = {PortalFusion::Fire, PortalFusion::Water};
    portal->Layout();
}

// ---- Humans ----

std::shared_ptr<AnimatorController> HumanController() {
    // Shared by all humans: the pose works only on the transform it is given, so one controller is
    // enough for a crowd.
    static auto c = [] {
        auto ctl = std::make_shared<AnimatorController>("Human");
        AnimatorLayer& base = ctl->AddLayer("Base");
        // A small bob and sway, so a crowd reads as alive.
        base.AddState("Idle", 1.2f, true, [](Transform& root, float t, float w) {
            Transform* figure = root.Find("Figure");
            if (!figure) return;
            const float phase = t * 2.0f * 3.14159265f;
            // The added 0.06 lifts the sine, so the height runs from 0 to 0.12 and the feet never
            // sink into the road. The sway below goes 4 degrees to either side in the same rhythm.
            const Vec3 target{0, 0.06f * Maths::Sin(phase) + 0.06f, 0};
            figure->SetLocalPosition(Vec3::Lerp(figure->localPosition(), target, w));
            figure->SetLocalRotation(Quat::Euler(0, 0, 4.0f * Maths::Sin(phase)));
        });
        return ctl;
    }();
    return c;
}

// Makes a symbol at chest height that starts hidden. The caller keeps the pointer, so the script
// can show it later.
GameObject* Pickup(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh) {
    GameObject* p = Child(name, parent, {0, 0.9f, 0});
    p->transform()->SetLocalScale({1.2f, 1.2f, 1.2f});
    Show(*p, std::move(mesh), TrackLook::Figure());
    p->SetActive(false);
    return p;
}

// Trigger volume, animator and script are on the root, and the drawn figure is a child. The bob
// moves only that child, so the volume stays still, from 0.2 to 1.4 above the road.
void BuildHuman(GameObject& root) {
    root.tag = "Human";
    auto* volume = root.AddComponent<SphereCollider>();
    volume->SetIsTrigger(true);
    volume->SetRadius(0.6f);
    volume->SetCenter({0, 0.8f, 0});
    auto* anim = root.AddComponent<Animator>();
    anim->controller = HumanController();
    // The bob only moves the drawn figure: a crowd beyond sight need not be posed.
    anim->cullingMode = Animator::CullingMode::CullUpdateTransforms;
    auto* human = root.AddComponent<HumanScript>();
    human->anim = anim;

    const Rgba skin = RunLook::KindColor(PortalFusion::Human);
    const Rgba shirt{0.30f, 0.62f, 0.95f, 1}, trousers{0.25f, 0.27f, 0.35f, 1};
    // Built by the first human and shared by the rest. Skin, shirt and trousers are vertex
    // colours, so the whole figure is one mesh with one material. The legs are 0.5 tall and
    // centred at 0.25, which puts the feet at height 0.
    static auto figureMesh =
        Mesh::Combine({Part(TrackLook::Cube(), {-0.1f, 0.25f, 0}, {0.14f, 0.5f, 0.16f}, trousers),
                       Part(TrackLook::Cube(), {0.1f, 0.25f, 0}, {0.14f, 0.5f, 0.16f}, trousers),
                       Part(TrackLook::Cube(), {0, 0.75f, 0}, {0.42f, 0.5f, 0.24f}, shirt),
                       Part(TrackLook::Cube(), {-0.28f, 0.78f, 0}, {0.12f, 0.45f, 0.14f}, shirt, {0, 0, -12}),
                       Part(TrackLook::Cube(), {0.28f, 0.78f, 0}, {0.12f, 0.45f, 0.14f}, shirt, {0, 0, 12}),
                       Part(TrackLook::Sphere(), {0, 1.18f, 0}, {0.32f, 0.32f, 0.32f}, skin)},
                      "Human");
    // HumanController looks for this name; renaming the child would stop the bob.
    GameObject* figure = Child("Figure", root.transform());
    Show(*figure, figureMesh, TrackLook::Figure());
    human->human = figure;

    human->fire = Pickup("Fire", root.transform(), KindSymbol(PortalFusion::Fire));
    human->water = Pickup("Water", root.transform(), KindSymbol(PortalFusion::Water));
    // The field is called light, but it holds the Thunder symbol.
    human->light = Pickup("Light", root.transform(), KindSymbol(PortalFusion::Thunder));
    human->heart = Pickup("Heart", root.transform(), KindSymbol(PortalFusion::Heart));

    GameObject* fx = Child("Collect", root.transform(), {0, 0.8f, 0});
    human->ps = Burst(*fx, {1, 1, 1, 1}, shirt, 14, 4.0f, 0.3f, 0.6f);
}

// ---- Buildings ----

void BuildFloor(GameObject& root) {
    // Builds one storey and, hidden beside it, the eight chunks it breaks into. Sizes are in the
    // building's own units, where a storey is one wide and 0.24 high.
    auto* floor = root.AddComponent<BruchScript>();
    // The storey with a band of windows; the material tints the white parts.
    static auto storey =
        Mesh::Combine({Part(TrackLook::Cube(), {0, 0.0f, 0}, {1.0f, 0.24f, 1.0f}),
                       Part(TrackLook::Cube(), {0, 0.01f, 0}, {1.02f, 0.09f, 0.9f}, {0.55f, 0.72f, 0.85f, 1}),
                       Part(TrackLook::Cube(), {0, 0.01f, 0}, {0.9f, 0.09f, 1.02f}, {0.55f, 0.72f, 0.85f, 1})},
                      "Storey");
    floor->mr = Show(root, storey, TrackLook::BuildingMaterials()[0]);

    // The chunks only show: no bodies, they fly on their own (FlyingDebris).
    GameObject* debris = Child("Debris", root.transform());
    floor->parentObject = debris;
    auto* flight = debris->AddComponent<FlyingDebris>();
    // Half the chunk's thickness of 0.11, brought to world size: the height of a chunk's centre
    // when it lies flat on the ground.
    flight->restHeight = 0.055f * TrackTemplates::kBuildingScale;
    floor->debris = flight;
    static auto chunk = Mesh::Combine({Part(TrackLook::Cube(), {}, {0.48f, 0.11f, 0.48f})}, "Chunk");
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the corner: bit 0 the side in x, bit 1 in z, bit 2 the upper or
        // lower layer. For i = 5 this gives x = 0.25, z = -0.25 and y = 0.06. Eight chunks of 0.48
        // by 0.11 by 0.48 nearly fill the storey.
        const float x = (i & 1) ? 0.25f : -0.25f, z = (i & 2) ? 0.25f : -0.25f, y = (i & 4) ? 0.06f : -0.06f;
        GameObject* c = Child("Chunk", debris->transform(), {x, y, z});
        flight->pieces.push_back(c->transform());
        // The renderers and the flight's pieces are added in the same order, so equal indices mean
        // the same chunk. The shared wall material keeps the chunks in the zone's colour.
        floor->mrs.push_back(Show(*c, chunk, TrackLook::BuildingMaterials()[0]));
    }
    debris->SetActive(false);
}

// Builds the frame of a building: its trigger volume, script and display. No storeys are made
// here; the script receives the floor prefab to build them from.
void BuildBuilding(GameObject& root) {
    root.tag = "Building";
    // Everything below the root is scaled with it, so the volume and the display's position are
    // given in building units, not world units.
    root.transform()->SetLocalScale(
        {TrackTemplates::kBuildingScale, TrackTemplates::kBuildingScale, TrackTemplates::kBuildingScale});
    auto* building = root.AddComponent<BuildingScript>();
    building->pref = TrackTemplates::BuildingFloor();
    auto* volume = root.AddComponent<BoxCollider>();
    volume->SetIsTrigger(true);
    // Tall enough for the highest stack; a little deeper than the floors so the character
    // stops just in front of the wall.
    volume->SetSize({0.98f, 4.0f, 1.1f});
    // Half the height of 4, so the volume begins at the root's own level.
    volume->SetCenter({0, 2.0f, 0});
    building->col = volume;

    GameObject* display = Child("Display", root.transform(), {0, 0.6f, -0.5f});
    // Cancels the root's scale for the display's children, so the sizes and offsets below are in
    // world units. The display's own position is still scaled with the building.
    const float inv = 1.0f / TrackTemplates::kBuildingScale;
    display->transform()->SetLocalScale({inv, inv, inv});
    building->trHealth = display->transform();
    GameObject* back = Child("Back", display->transform());
    back->transform()->SetLocalScale({2.4f, 1.2f, 1});
    building->healthBack = Show(*back, TrackLook::Quad(), TrackLook::Display());
    building->healthBack->castShadows = false;
    // The backing is 1.2 high and ends 0.6 below the centre. The arrow hangs under it at -0.8, and
    // the turn by 180 degrees points the cone downwards.
    GameObject* arrow = Child("Arrow", display->transform(), {0, -0.8f, 0});
    arrow->transform()->SetLocalScale({0.5f, 0.45f, 0.1f});
    arrow->transform()->SetLocalEulerAngles({0, 0, 180});
    building->healthArrow = Show(*arrow, TrackLook::Cone(), TrackLook::Display());
    building->healthArrow->castShadows = false;
    GameObject* shadow = Child("Shadow", display->transform(), {0.06f, -0.06f, 0.02f});
    // A second label of the same size, shifted 0.06 right and down, serves as the drop shadow. It
    // has no outline of its own, which would make it look like a doubled number. Both labels need
    // the same text whenever the number changes.
    building->txt2 = Label(*shadow, 9, {0, 0, 0, 0.6f});
    building->txt2->outlineColor = Rgba::clear();
    GameObject* text = Child("Health", display->transform(), {0, 0, -0.02f});
    building->txt = Label(*text, 9, Rgba::white());
}

// ---- Hazards and pickups ----

std::shared_ptr<AnimatorController> SpikeController() {
    static auto c = [] {
        auto ctl = std::make_shared<AnimatorController>("Spikes");
        ctl->AddBool("spike");
        AnimatorLayer& base = ctl->AddLayer("Base");
        // A still pose: it ignores the time and only draws the blades towards height y by the
        // weight. The child must be named "Blades", as BuildSpikes does.
        auto pose = [](float y) {
            return [y](Transform& root, float, float w) {
                if (Transform* blades = root.Find("Blades"))
                    blades->SetLocalPosition(Vec3::Lerp(blades->localPosition(), {0, y, 0}, w));
            };
        };
        base.AddState("Down", 1.0f, true, pose(-0.55f));
        base.AddState("Up", 1.0f, true, pose(0.0f));
        base.defaultState = "Down";
        // states[0] is "Down" because it was added first; adding a state before it would attach
        // the transition to the wrong one. The blades rise over 0.15 once spike is true. There is
        // no transition back, so clearing the flag does not lower them again.
        base.states[0].AddTransition("Up").When(AnimatorCondition::If("spike")).Duration(0.15f);
        return ctl;
    }();
    return c;
}

// The volume covers the road, less a quarter unit at each edge, and stays in place while the
// blades move.
void BuildSpikes(GameObject& root) {
    root.tag = "Spikes";
    auto* volume = root.AddComponent<BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize({TrackTemplates::kRoadWidth - 0.5f, 1.0f, 1.0f});
    volume->SetCenter({0, 0.5f, 0});
    auto* anim = root.AddComponent<Animator>();
    anim->controller = SpikeController();
    // The blades are only drawn (the trap's volume is on the root): out of sight they need not
    // be posed, and down they rest where they were built.
    anim->cullingMode = Animator::CullingMode::CullUpdateTransforms;
    auto* spikes = root.AddComponent<SpikeScript>();
    spikes->anim = anim;

    // Plate and blades are one unit deep; the level's length scales the whole trap along z.
    GameObject* plate = Child("Plate", root.transform(), {0, 0.03f, 0});
    plate->transform()->SetLocalScale({TrackTemplates::kRoadWidth - 0.5f, 0.06f, 1.0f});
    Show(*plate, TrackLook::Cube(), TrackLook::HazardMark());
    // Two rows of ten blades, from x = -3.4 to -3.4 + 9 * 0.75 = 3.35. These are fixed numbers,
    // while the plate and the volume follow kRoadWidth, so a different road width means adjusting
    // them by hand.
    std::vector<Piece> cones;
    for (int x = 0; x < 10; ++x)
        for (int z = 0; z < 2; ++z)
            cones.push_back(Part(TrackLook::Cone(), {-3.4f + 0.75f * x, 0.3f, -0.25f + 0.5f * z}, {0.3f, 0.6f, 0.3f},
                                 {0.85f, 0.87f, 0.92f, 1}));
    // Must equal the height of the "Down" pose in SpikeController. Lowered by 0.55, blades 0.6
    // tall end at 0.05, just under the plate's upper face at 0.06.
    GameObject* blades = Child("Blades", root.transform(), {0, -0.55f, 0});
    static auto bladeMesh = Mesh::Combine(cones, "SpikeBlades");
    Show(*blades, bladeMesh, TrackLook::Figure());
}

// The body, its spikes and the ring on the road are one mesh with a single renderer, so hiding
// that renderer removes the mine in one step. The explosion is a separate child and can play on
// without it.
void BuildMine(GameObject& root) {
    auto* volume = root.AddComponent<SphereCollider>();
    volume->SetIsTrigger(true);
    volume->SetRadius(0.7f);
    volume->SetCenter({0, 0.4f, 0});
    auto* mine = root.AddComponent<MineScript>();
    mine->collder = volume;
    std::vector<Piece> parts{Part(TrackLook::Sphere(), {0, 0.3f, 0}, {0.9f, 0.55f, 0.9f}, {0.25f, 0.22f, 0.22f, 1}),
                             Part(TrackLook::Sphere(), {0, 0.58f, 0}, {0.2f, 0.2f, 0.2f}, {1, 0.15f, 0.1f, 1})};
    for (int i = 0; i < 6; ++i) {
        // The angle is kept in degrees for the turn and converted to radians for the position. The
        // turn by -90 about z lays the cone along +x, and the turn by -a about y swings it
        // outwards. For a = 60 the cone sits at x = 0.225, z = 0.39 and points away from the
        // centre.
        const float a = static_cast<float>(i) * 60.0f;
        const float r = 0.45f;
        parts.push_back(Part(TrackLook::Cone(), {r * Maths::Cos(a * 0.0174533f), 0.3f, r * Maths::Sin(a * 0.0174533f)},
                             {0.14f, 0.22f, 0.14f}, {0.6f, 0.6f, 0.62f, 1}, {0, -a, -90}));
    }
    // A warning ring on the road around it, part of its mesh so it goes with the blast: the
    // dark mine alone melts into a dark road.
    static auto ring = Mesh::Ring(0.55f, 1.05f, 24);
    // The same yellow as TrackLook::HazardMark, written into the vertices because the mine is
    // drawn with the Figure material. If one changes, the other has to follow. The ring lies 0.04
    // above the road so that the two surfaces do not flicker.
    parts.push_back(Part(ring, {0, 0.04f, 0}, {1, 1, 1}, {1.0f, 0.80f, 0.10f, 1}));
    static auto mineMesh = Mesh::Combine(parts, "Mine");
    GameObject* body = Child("Body", root.transform());
    mine->mesh = Show(*body, mineMesh, TrackLook::Figure());
    GameObject* fx = Child("Explosion", root.transform(), {0, 0.5f, 0});
    mine->ps = Burst(*fx, {1, 0.85f, 0.3f, 1}, {1, 0.3f, 0.05f, 1}, 40, 9.0f, 0.7f, 0.9f);
}

// Builds a pickup that hovers one unit above the road. Only the magnet has a shape of its own;
// every other type gets the turned cube. The glow colour chosen with the shape is used for both
// the waiting glow and the collecting burst.
void BuildPowerUp(GameObject& root, PowerUpScript::Type type) {
    root.tag = "PowerUp";
    auto* volume = root.AddComponent<SphereCollider>();
    volume->SetIsTrigger(true);
    volume->SetRadius(0.9f);
    volume->SetCenter({0, 1.0f, 0});
    auto* power = root.AddComponent<PowerUpScript>();
    power->type = type;
    power->col = volume;
    GameObject* body = Child("Body", root.transform(), {0, 1.0f, 0});
    std::shared_ptr<Mesh> mesh;
    Rgba glow;
    if (type == PowerUpScript::Type::Magnet) {
        const Rgba red{0.92f, 0.15f, 0.15f, 1}, steel{0.85f, 0.87f, 0.92f, 1};
        // A U open at the top: two red arms joined by a bar below. The arms end at 0.4, exactly
        // where the steel tips begin.
        static auto magnet = Mesh::Combine({Part(TrackLook::Cube(), {-0.3f, 0.1f, 0}, {0.22f, 0.6f, 0.22f}, red),
                                            Part(TrackLook::Cube(), {0.3f, 0.1f, 0}, {0.22f, 0.6f, 0.22f}, red),
                                            Part(TrackLook::Cube(), {0, -0.28f, 0}, {0.82f, 0.22f, 0.22f}, red),
                                            Part(TrackLook::Cube(), {-0.3f, 0.48f, 0}, {0.22f, 0.16f, 0.22f}, steel),
                                            Part(TrackLook::Cube(), {0.3f, 0.48f, 0}, {0.22f, 0.16f, 0.22f}, steel)},
                                           "Magnet");
        mesh = magnet;
        glow = {1, 0.35f, 0.35f, 0.8f};
    } else {
        // A plain cube turned by 45 degrees about x and y, so it does not look like a box lying on
        // the road.
        static auto star = Mesh::Combine(
            {Part(TrackLook::Cube(), {}, {0.5f, 0.5f, 0.5f}, {0.8f, 0.8f, 0.85f, 1}, {45, 45, 0})}, "PowerUp");
        mesh = star;
        glow = {0.9f, 0.9f, 1, 0.6f};
    }
    power->mr = Show(*body, mesh, TrackLook::Figure());
    GameObject* idle = Child("Glow", root.transform(), {0, 1.0f, 0});
    power->psIdle = Glow(*idle, glow);
    GameObject* burst = Child("Collect", root.transform(), {0, 1.0f, 0});
    power->psCollect = Burst(*burst, Rgba::white(), glow, 20, 5.0f, 0.35f, 0.6f);
}
}  // namespace

// The prefab is static, so the pointer stays valid for the whole run and a BuildingScript can keep
// it.
const Prefab* TrackTemplates::BuildingFloor() {
    static const Prefab floor{"BuildingFloor", BuildFloor};
    return &floor;
}

// Does nothing if the object itself has no MulScript. The root of a "Track/GatePair" has none: its
// scripts are on the children "Left" and "Right", so each side has to be set separately.
void TrackTemplates::SetGate(GameObject& gate, MulScript::Type type, int value) {
    if (auto* g = gate.GetComponent<MulScript>()) {
        g->type = type;
        g->value = value;
    }
}

// The count is taken from the list, so the two cannot disagree. BuildPortal prepares layouts for
// one to three gates, so the list should hold that many. Layout runs last, on the new values.
void TrackTemplates::SetPortal(GameObject& portal, const std::vector<PortalFusion>& gates) {
    if (auto* p = portal.GetComponent<PortalScript>()) {
        p->portal.portalCount = static_cast<int32_t>(gates.size());
        p->portal.fus = gates;
        p->Layout();
    }
}

// The names given here are the keys for finding the prefabs, so they must stay the same as those
// used by the code that loads them.
void TrackTemplates::Register() {
    // A single gate takes half the road and is centred on its root, so the object's own position
    // decides which side it covers.
    Resources::Register("Track/Gate", Prefab{"Gate", [](GameObject& root) { BuildGate(root, kRoadWidth * 0.5f); }});
    Resources::Register("Track/GatePair",
                        Prefab{"GatePair", [](GameObject& root) {
                                   const float w = kRoadWidth * 0.5f;
                                   // Each gate is half the road wide and its centre lies a quarter
                                   // of the road from the middle, so the two meet at x = 0 and
                                   // leave no way around.
                                   GameObject* left = Child("Left", root.transform(), {-w * 0.5f, 0, 0});
                                   GameObject* right = Child("Right", root.transform(), {w * 0.5f, 0, 0});
                                   BuildGate(*left, w);
                                   BuildGate(*right, w);
                                   auto* l = left->GetComponent<MulScript>();
                                   auto* r = right->GetComponent<MulScript>();
                                   // Each gate knows its partner. The links can be set only here,
                                   // after both BuildGate calls have created the scripts.
                                   l->other = r;
                                   r->other = l;
                               }});
    Resources::Register("Track/Portal", Prefab{"Portal", BuildPortal});
    Resources::Register("Track/Human", Prefab{"Human", BuildHuman});
    Resources::Register("Track/Building", Prefab{"Building", BuildBuilding});
    Resources::Register("Track/BuildingFloor", *BuildingFloor());
    Resources::Register("Track/Spikes", Prefab{"Spikes", BuildSpikes});
    Resources::Register("Track/Mine", Prefab{"Mine", BuildMine});
    Resources::Register("Track/Magnet",
                        Prefab{"Magnet", [](GameObject& root) { BuildPowerUp(root, PowerUpScript::Type::Magnet); }});
    // Registered with the type None, so it is built with the neutral cube and the pale glow.
    Resources::Register("Track/PowerUp",
                        Prefab{"PowerUp", [](GameObject& root) { BuildPowerUp(root, PowerUpScript::Type::None); }});
}
