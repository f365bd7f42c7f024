#include "CharacterTemplate.h"

#include "CharacterSkins.h"
#include "content/track/TrackLook.h"
#include "engine/anim/Animator.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/render/ParticleSystem.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/TextMesh.h"
#include "game/gameplay/PlayerScript.h"
#include "game/track/AnimHandler.h"
#include "game/track/MinusScript.h"
#include "game/ui_kit/HudPiece.h"

using engine::Animator;
using engine::CapsuleCollider;
using engine::FindObjectOfType;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Prefab;
using engine::Rgba;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::SplineFollower;
using engine::TextMesh;
using engine::Transform;
using engine::Vec3;

namespace {
ParticleSystem* Effect(const char* name, Transform* parent, Vec3 at) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    return ps;
}

void AddEffects(PlayerScript& player, Transform* root, Transform* pivot) {
    // A ring burst of sparks when the form or the stage changes; sized by the character.
    ParticleSystem* fusion = Effect("FX Fusion", pivot, {0, 1.0f, 0});
    fusion->main.loop = false;
    fusion->main.duration = 0.6f;
    fusion->main.startLifetime = {0.35f, 0.7f};
    fusion->main.startSpeed = {4.0f, 7.0f};
    fusion->main.startSize = {0.25f, 0.5f};
    fusion->main.startColor = {Rgba{1, 1, 1, 1}, Rgba{1, 0.9f, 0.4f, 1}};
    fusion->main.maxParticles = 80;
    fusion->emission.rateOverTime = 0;
    fusion->emission.bursts.push_back({0.0f, 50, 1, 0.01f});
    fusion->shape.shapeType = ParticleSystem::ShapeType::Sphere;
    fusion->shape.radius = 0.6f;
    fusion->sizeOverLifetime.enabled = true;
    fusion->colorOverLifetime.enabled = true;
    player.psFusion = fusion;

    // Chips flying off a building at each blow.
    ParticleSystem* hit = Effect("FX Hit", root, {0, 1.2f, 0.9f});
    hit->main.loop = false;
    hit->main.duration = 0.2f;
    hit->main.startLifetime = {0.2f, 0.45f};
    hit->main.startSpeed = {3.0f, 6.0f};
    hit->main.startSize = {0.12f, 0.3f};
    hit->main.startColor = {Rgba{0.95f, 0.9f, 0.8f, 1}, Rgba{0.7f, 0.65f, 0.6f, 1}};
    hit->main.gravityModifier = 1.0f;
    hit->main.maxParticles = 40;
    hit->emission.rateOverTime = 0;
    hit->emission.bursts.push_back({0.0f, 12, 1, 0.01f});
    hit->shape.shapeType = ParticleSystem::ShapeType::Cone;
    hit->shape.angle = 35.0f;
    hit->shape.radius = 0.3f;
    player.psHit = hit;

    // A slow blue swirl around the character while the magnet pulls.
    ParticleSystem* magnet = Effect("FX Magnet", root, {0, 0.2f, 0});
    magnet->main.loop = true;
    magnet->main.duration = 1.0f;
    magnet->main.startLifetime = {0.6f, 1.0f};
    magnet->main.startSpeed = {0.5f, 1.5f};
    magnet->main.startSize = {0.15f, 0.3f};
    magnet->main.startColor = {Rgba{0.4f, 0.7f, 1, 0.9f}, Rgba{0.8f, 0.9f, 1, 0.9f}};
    magnet->main.maxParticles = 120;
    magnet->emission.rateOverTime = 60;
    magnet->shape.shapeType = ParticleSystem::ShapeType::Circle;
    magnet->shape.radius = 2.5f;
    magnet->velocityOverLifetime.enabled = true;
    magnet->velocityOverLifetime.linear = {0, 1.5f, 0};
    magnet->colorOverLifetime.enabled = true;
    player.psMagnet = magnet;
}
}  // namespace

Prefab CharacterTemplate::Make() {
    return Prefab{
        "Player", [](GameObject& root) {
            root.tag = "Player";
            auto* follower = root.AddComponent<SplineFollower>();
            follower->follow = false;
            follower->autoStartPosition = true;
            follower->wrapMode = SplineFollower::WrapMode::Clamp;

            // Physics owns only the sideways slide: no gravity (the follower holds
            // the height), no turning (the follower turns the character).
            auto* body = root.AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            body->SetMass(1.0f);
            body->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
            auto* volume = root.AddComponent<CapsuleCollider>();
            volume->SetIsTrigger(true);
            volume->SetCenter({0, 1.0f, 0});
            volume->SetRadius(kHalfWidth);
            volume->SetHeight(2.0f);

            GameObject* pivot = GameObject::Create("Rotate", root.transform());
            GameObject* skins = GameObject::Create("Skins", pivot->transform());

            // The health number rides above the head and grows with the model.
            GameObject* label = GameObject::Create("Health", pivot->transform());
            label->transform()->SetLocalPosition({0, CharacterSkins::Height(2) + 0.45f, 0});
            auto* text = label->AddComponent<TextMesh>();
            text->fontSize = 10;
            text->characterSize = 0.6f;
            text->billboard = true;
            text->alwaysOnTop = true;
            text->color = Rgba::white();
            text->outlineColor = {0, 0, 0, 0.75f};
            text->text = std::to_string(0);
            text->font = TrackLook::LabelFont();
            label->AddComponent<ui_kit::HudPiece>()->role = ui_kit::HudPiece::Role::Follower;

            auto* player = root.AddComponent<PlayerScript>();
            player->txtHealth = text;
            player->trRotate = pivot->transform();
            player->myFusions = {PortalFusion::Human, PortalFusion::Human};
            player->myElement = PortalElement::None;
            // Every record from Human+Human to Water+Water, in the order the fusion
            // check walks them, each with its three stage skins.
            for (int a = 0; a < kPortalFusionCount; ++a)
                for (int b = a; b < kPortalFusionCount; ++b) {
                    PlayerScript::Fusion f;
                    f.fus1 = static_cast<PortalFusion>(a);
                    f.fus2 = static_cast<PortalFusion>(b);
                    f.name = std::string(PortalFusionName(f.fus1)) + "+" + PortalFusionName(f.fus2);
                    for (int stage = 0; stage < 3; ++stage)
                        f.skin.push_back(CharacterSkins::Build(f.fus1, f.fus2, stage, skins->transform()));
                    player->fusion.push_back(std::move(f));
                }
            // The first skin is the one shown until the fusion check picks one.
            player->anim = player->fusion.front().skin.front()->GetComponent<Animator>();
            // Each blow of the attack animation plays the hit effect, relayed by the kit's
            // AnimHandler beside each skin's animator.
            for (auto& f : player->fusion)
                for (auto& s : f.skin)
                    if (s->GetComponent<Animator>()) s->AddComponent<AnimHandler>();
            AddEffects(*player, root.transform(), pivot->transform());
            // The floating health popups live on the game screen, built before us.
            player->minusScript = FindObjectOfType<MinusScript>(true);
        }};
}
