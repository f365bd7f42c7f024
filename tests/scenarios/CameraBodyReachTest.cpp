// The flight's camera skips measuring the character while the enemy is far from it, on a box
// worked out from the character's local offsets that must hold the measured body whatever the
// character does: on the shipped game scene, it is checked as the character moves, grows, takes
// another form, grows a limb and turns.
#include <optional>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/ProcessState.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/render/Bounds.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/CameraScript.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PlayerScript.h"
#include "game/shell/Values.h"
#include "tests/support/SceneFixture.h"

using engine::Bounds;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Quat;
using engine::SceneManager;
using engine::Transform;
using engine::Vec3;

namespace {
class CameraBodyReachTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Values::privacyPolicyAccepted = true;
    }
    /// The game scene up with its level, its character and its camera (at most 10 s).
    PlayerScript* WaitForGameScene() {
        const bool up = StepUntil(
            [] {
                return SceneManager::GetActiveScene().buildIndex() == 1 && PlayerScript::scr && GameManager::scr &&
                       GameManager::scr->lvl && CameraScript::scr;
            },
            10.0);
        return up ? PlayerScript::scr.get() : nullptr;
    }
    static GameObject* ShownSkin(PlayerScript& p) {
        for (auto& f : p.fusion)
            for (auto& s : f.skin)
                if (s && s->activeSelf()) return s.get();
        return nullptr;
    }
};
}  // namespace

TEST_F(CameraBodyReachTest, TheReachHoldsTheMeasuredBodyWhateverTheCharacterDoes) {
    RegisterContent(ContentOptions{});
    SceneManager::LoadSceneImmediate(0);
    PlayerScript* p = WaitForGameScene();
    ASSERT_NE(p, nullptr);
    CameraScript* rig = CameraScript::scr.get();
    GameObject* firstSkin = ShownSkin(*p);
    ASSERT_NE(firstSkin, nullptr);

    struct Case {
        std::string what;
        void (*change)(PlayerScript&, GameObject& firstSkin);
    };
    const std::vector<Case> cases{
        {"as the level starts", [](PlayerScript&, GameObject&) {}},
        {"far along and up the track",
         [](PlayerScript& p, GameObject&) {
             p.tr->SetPosition(p.tr->position() + Vec3{-40, 12, 900});
         }},
        {"turned and leaning",
         [](PlayerScript& p, GameObject&) {
             p.tr->SetRotation(Quat::Euler({0, 70, 0}));
             p.trRotate->SetLocalRotation(Quat::Euler({25, -40, 10}));
         }},
        {"grown to the last stage's size",
         [](PlayerScript& p, GameObject&) {
             p.trRotate->SetLocalScale({2.5f, 2.5f, 2.5f});
         }},
        {"another form's last stage shown",
         [](PlayerScript& p, GameObject& first) {
             first.SetActive(false);
             p.fusion.back().skin.back()->SetActive(true);
         }},
        {"a limb grown far out on a turned, stretched arm",
         [](PlayerScript& p, GameObject&) {
             GameObject* skin = ShownSkin(p);
             Transform* arm = skin->transform()->Find("Pivot/ArmL");
             ASSERT_NE(arm, nullptr);
             arm->SetLocalRotation(Quat::Euler({-120, 30, 0}));
             arm->SetLocalScale({1, 3, 1});
             GameObject* claw = GameObject::Create("Claw", arm);
             claw->transform()->SetLocalPosition({0.4f, -2.5f, 0.3f});
             claw->transform()->SetLocalRotation(Quat::Euler({0, 0, 45}));
             auto* r = claw->AddComponent<MeshRenderer>();
             MeshRenderer* body = skin->transform()->Find("Pivot/Body")->gameObject()->GetComponent<MeshRenderer>();
             r->mesh = body->mesh;
             r->sharedMaterials = body->sharedMaterials;
         }},
    };
    // Each change stays for the cases after it, so the last one sees them all together.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*p, *firstSkin);
        for (int frame = 0; frame < 3; ++frame) {
            const Bounds body = rig->Body(*p);
            const std::optional<Bounds> reach = rig->BodyReach(*p);
            ASSERT_TRUE(reach);
            const Vec3 lo = reach->min(), hi = reach->max(), bodyLo = body.min(), bodyHi = body.max();
            EXPECT_LE(lo.x, bodyLo.x);
            EXPECT_LE(lo.y, bodyLo.y);
            EXPECT_LE(lo.z, bodyLo.z);
            EXPECT_GE(hi.x, bodyHi.x);
            EXPECT_GE(hi.y, bodyHi.y);
            EXPECT_GE(hi.z, bodyHi.z);
            Step();
        }
    }
}
