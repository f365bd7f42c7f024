/*
 * Checks how renderers share one material and when a renderer gets a copy of its own. Two
 * renderers are handed the same material, so a write through it shows in both until one of them
 * calls material(), which gives that renderer a private copy. Assigning a shared material again
 * undoes this. The other tests cover properties read and written by name, and a renderer that has
 * nothing to draw yet.
 */
#include <gtest/gtest.h>

#include "engine/math/Rgba.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/SceneFixture.h"

using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Rgba;
using engine::ShaderKind;

namespace {
class MaterialSharingTest : public SceneFixture {
protected:
    // Builds a new object per call, so two calls with the same material give two separate users of
    // it.
    MeshRenderer* MakeRenderer(const std::shared_ptr<Material>& m) {
        auto* r = Create("box")->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Cube();
        r->SetSharedMaterial(m);
        return r;
    }
};
}  // namespace

TEST_F(MaterialSharingTest, ChangingTheSharedMaterialRecoloursEveryUser) {
    auto building = Material::Create(ShaderKind::Lit, Rgba::white(), "Building");
    MeshRenderer* a = MakeRenderer(building);
    MeshRenderer* b = MakeRenderer(building);
    building->SetColor("_Color", Rgba::red());
    // One side is read through the field and the other by name, so "_Color" and color must stay
    // the same value.
    EXPECT_EQ(a->sharedMaterial()->color, Rgba::red());
    EXPECT_EQ(b->sharedMaterial()->GetColor("_Color"), Rgba::red());
}

TEST_F(MaterialSharingTest, InstanceIsMadeOnceAndChangesOnlyItsRenderer) {
    auto shared = Material::Create(ShaderKind::Lit, Rgba::white(), "Gate");
    shared->SetFloat("_Glow", 0.5f);
    MeshRenderer* a = MakeRenderer(shared);
    MeshRenderer* b = MakeRenderer(shared);

    // The glow value has to be set before this call, because the copy takes its values from the
    // shared material at this moment.
    auto own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), own) << "after instancing, the renderer shows its own copy";
    EXPECT_FLOAT_EQ(own->GetFloat("_Glow"), 0.5f) << "the copy starts with every value of the shared one";

    own->color = Rgba::green();
    EXPECT_EQ(shared->color, Rgba::white());
    EXPECT_EQ(b->sharedMaterial()->color, Rgba::white());

    // A zone change after instancing no longer reaches the instanced renderer, as in any engine.
    shared->color = Rgba::blue();
    EXPECT_EQ(a->sharedMaterial()->color, Rgba::green());
    EXPECT_EQ(b->sharedMaterial()->color, Rgba::blue());

    // Assigning a shared material again drops the instance; the next material() copies anew.
    a->SetSharedMaterial(shared);
    // The shared material is blue by now, so a fresh copy is blue, while a kept instance would
    // still be green.
    auto second = a->material();
    EXPECT_NE(second, own);
    EXPECT_EQ(second->color, Rgba::blue());
}

TEST_F(MaterialSharingTest, NamedPropertiesAndMissingOnes) {
    Material sky(ShaderKind::Sky);
    EXPECT_FALSE(sky.HasProperty("_Blend"));
    // An unset float reads as 0, so HasProperty is what tells it apart from a stored 0.
    EXPECT_FLOAT_EQ(sky.GetFloat("_Blend"), 0.0f);
    sky.SetFloat("_Blend", 0.25f);
    sky.SetFloat("_Blend", 0.75f);
    EXPECT_FLOAT_EQ(sky.GetFloat("_Blend"), 0.75f);
    EXPECT_EQ(sky.floats().size(), 1u) << "setting a property twice keeps one entry";
    sky.SetColor("_TopColor2", Rgba::red());
    EXPECT_EQ(sky.GetColor("_TopColor2"), Rgba::red());
    EXPECT_EQ(sky.GetColor("_Nothing"), Rgba::black());
    EXPECT_TRUE(Material(ShaderKind::Particle).transparent());
    EXPECT_FALSE(Material(ShaderKind::Lit).transparent());
}

TEST_F(MaterialSharingTest, RendererWithoutMaterialHasNoInstanceAndIsNotVisible) {
    auto* r = Create("bare")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->material(), nullptr);
    EXPECT_FALSE(r->isVisible());
    r->mesh = Mesh::Cube();
    r->SetSharedMaterial(Material::Create());
    EXPECT_TRUE(r->isVisible());
    // Mesh and material are still set here, so the inactive object alone must hide the renderer.
    r->gameObject()->SetActive(false);
    EXPECT_FALSE(r->isVisible());
}
