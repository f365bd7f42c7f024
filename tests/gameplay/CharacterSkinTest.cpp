// The character's skins on their real controller: each skin poses its own limbs, so skins played
// in turn (the forms of one character, the gallery's row of figures) pose to the last bit as one
// played alone, through switching off and on and a clip that ends, holds and starts again.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "content/gameplay/CharacterSkins.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "tests/support/SceneFixture.h"

using engine::Animator;
using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {
const char* const kPosed[] = {"Pivot", "Pivot/ArmL", "Pivot/ArmR", "Pivot/LegL", "Pivot/LegR"};

// Every posed part's local position and rotation, as bits.
std::vector<uint32_t> PoseBits(GameObject* skin) {
    std::vector<uint32_t> bits;
    for (const char* path : kPosed) {
        const Transform* t = skin->transform()->Find(path);
        if (!t) return {};
        const Vec3 p = t->localPosition();
        const Quat q = t->localRotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) bits.push_back(std::bit_cast<uint32_t>(f));
    }
    return bits;
}
}  // namespace

class CharacterSkinTest : public SceneFixture {};

TEST_F(CharacterSkinTest, SkinsPlayedInTurnPoseAsOnePlayedAlone) {
    Transform* holder = Create("Character")->transform();
    // Built and stepped in this order, so every frame poses another skin than the one before.
    GameObject* alone = CharacterSkins::Build(PortalFusion::Human, PortalFusion::Human, 0, holder);
    GameObject* other = CharacterSkins::Build(PortalFusion::Fire, PortalFusion::Water, 2, holder);
    GameObject* inTurn = CharacterSkins::Build(PortalFusion::Human, PortalFusion::Human, 0, holder);
    std::vector<GameObject*> skins = {alone, other, inTurn};
    std::vector<Animator*> anims;
    for (GameObject* s : skins) {
        s->SetActive(true);
        anims.push_back(s->GetComponent<Animator>());
    }
    ASSERT_FALSE(PoseBits(alone).empty());
    const std::vector<uint32_t> rest = PoseBits(alone);
    auto set = [&](auto&& apply) {
        for (Animator* a : anims) apply(*a);
    };
    auto same = [&](int frames, const std::string& when) {
        for (int i = 0; i < frames; ++i) {
            Step();
            ASSERT_EQ(PoseBits(inTurn), PoseBits(alone)) << when << ", frame " << i;
        }
    };

    same(20, "idle");
    EXPECT_NE(PoseBits(alone), rest) << "idle breathes";
    set([](Animator& a) { a.SetFloat("run", 1.0f); });
    std::vector<uint32_t> before = PoseBits(alone);
    same(30, "running");
    EXPECT_NE(PoseBits(alone), before) << "the stride moves";

    // Switched off, the skin holds its pose; the one alone stops with it, and both go on alike.
    inTurn->SetActive(false);
    anims[0]->SetEnabled(false);
    before = PoseBits(alone);
    Step(15);
    EXPECT_EQ(PoseBits(alone), before) << "a disabled animator poses nothing";
    EXPECT_EQ(PoseBits(inTurn), before) << "an inactive skin poses nothing";
    inTurn->SetActive(true);
    anims[0]->SetEnabled(true);
    same(15, "on again");

    // Collect does not loop: it ends and holds, then plays from its start when asked again.
    set([](Animator& a) { a.SetBool("collect", true); });
    same(40, "collecting, then held");
    EXPECT_EQ(std::string(anims[2]->GetCurrentAnimatorStateInfo(0).name), "Collect");
    EXPECT_GE(anims[2]->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    // The legs, still while collecting, have come to rest on the identity to the last bit.
    for (const char* leg : {"Pivot/LegL", "Pivot/LegR"}) {
        const Quat q = inTurn->transform()->Find(leg)->localRotation(), id = Quat::identity();
        EXPECT_EQ(std::memcmp(&q, &id, sizeof q), 0) << leg;
    }
    set([](Animator& a) { a.SetBool("collect", false); });
    same(10, "running again");
    set([](Animator& a) { a.SetBool("collect", true); });
    before = PoseBits(alone);
    same(6, "collecting again");
    EXPECT_LT(anims[2]->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    EXPECT_NE(PoseBits(alone), before) << "the arms go up again";
}
