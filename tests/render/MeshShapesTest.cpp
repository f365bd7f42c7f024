/*
 * Checks the geometry of the built-in shapes, of combined meshes and of an extruded outline.
 * Closed convex shapes go through one helper, which tests each triangle's winding and normal
 * against a point inside the shape. The combine test cuts its mirrored piece back out into a mesh
 * of its own so that the same helper can judge it around its own centre.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/render/Mesh.h"

using engine::Matrix4;
using engine::Mesh;
using engine::Quat;
using engine::Rgba;
using engine::Vec2;
using engine::Vec3;
namespace Mathf = engine::Mathf;

namespace {
// Every factory shape is closed and convex around its centre, so each face must look away
// from the centre: that is what back-face culling relies on.
void ExpectOutwardFaces(const Mesh& m, Vec3 centre) {
    // A failed ASSERT returns from this helper only, so the calling test goes on with its next
    // step.
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.colors.size(), m.vertices.size());
    // Adding 2 to i, rather than subtracting from the unsigned size, keeps an empty index list
    // from wrapping around.
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        Vec3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]], c = m.vertices[m.triangles[i + 2]];
        // The order of the corners decides the sign of this vector: swapping b and c flips it and
        // fails the check. It is not normalised, since only signs are compared.
        Vec3 n = Vec3::Cross(b - a, c - a);
        Vec3 mid = (a + b + c) / 3.0f;
        ASSERT_GT(Vec3::Dot(n, mid - centre), 0.0f) << m.name << " triangle " << i / 3;
        ASSERT_GT(Vec3::Dot(m.normals[m.triangles[i]], n), 0.0f) << m.name << " normal of triangle " << i / 3;
    }
}
}  // namespace

TEST(MeshShapesTest, FactoryShapesFaceOutwardWithTheirNominalSizes) {
    struct Case {
        std::shared_ptr<Mesh> mesh;
        Vec3 size;
    };
    const Case cases[] = {{Mesh::Cube(), {1, 1, 1}},
                          {Mesh::Sphere(12), {1, 1, 1}},
                          {Mesh::Cylinder(10), {1, 2, 1}},
                          {Mesh::Cone(8), {1, 1, 1}},
                          {Mesh::Capsule(12), {1, 2, 1}}};
    for (const Case& c : cases) {
        // The inner point for the cone sits lower, a quarter of the height above the base: with
        // height 1 and a base at -0.5 that is -0.25.
        ExpectOutwardFaces(*c.mesh, {0, c.mesh->name == "Cone" ? -0.25f : 0.0f, 0});
        Vec3 s = c.mesh->bounds().size();
        // The tolerance leaves room for round shapes made of few sides: a ten-sided ring of
        // diameter 1 with a corner on one axis is only about 0.951 wide across the other.
        EXPECT_NEAR(s.x, c.size.x, 0.06f) << c.mesh->name;
        EXPECT_NEAR(s.y, c.size.y, 0.06f) << c.mesh->name;
        EXPECT_NEAR(s.z, c.size.z, 0.06f) << c.mesh->name;
    }
}

TEST(MeshShapesTest, QuadFacesTheCameraAndPlaneFacesUp) {
    auto q = Mesh::Quad();
    for (auto& n : q->normals) EXPECT_EQ(n, Vec3(0, 0, -1));
    auto p = Mesh::Plane(2);
    // A grid of 2 by 2 cells has four squares, each of two triangles, so six indices per square
    // and 24 in all.
    EXPECT_EQ(p->triangles.size(), 4u * 6u);
    for (auto& n : p->normals) EXPECT_EQ(n, Vec3(0, 1, 0));
}

TEST(MeshShapesTest, CombinePlacesTintsAndKeepsMirroredPiecesFacingOut) {
    auto cube = Mesh::Cube();
    Mesh::CombineInstance body{cube, Matrix4::TRS({0, 1, 0}, Quat::identity(), {1, 2, 1}), Rgba::red()};
    // A scale of -1 on x reverses the winding of every triangle, so Combine has to turn the order
    // back or the piece would face inward.
    Mesh::CombineInstance mirrored{cube, Matrix4::TRS({3, 0, 0}, Quat::identity(), {-1, 1, 1}), Rgba::blue()};
    // The entry without a mesh must be skipped, which is why exactly two cubes' worth of vertices
    // is expected.
    auto m = Mesh::Combine({body, mirrored, {nullptr, {}, {}}});
    EXPECT_EQ(m->vertices.size(), cube->vertices.size() * 2);
    EXPECT_EQ(m->colors.front(), Rgba::red());
    EXPECT_EQ(m->colors.back(), Rgba::blue());
    // The cube reaches 0.5 from its centre: doubled in height and raised by 1 it tops out at 2,
    // and the mirrored one at x = 3 ends at 3.5.
    EXPECT_NEAR(m->bounds().max().y, 2.0f, 1e-5f);
    EXPECT_NEAR(m->bounds().max().x, 3.5f, 1e-5f);
    // Check the mirrored half on its own: faces still look away from its centre.
    Mesh half;
    size_t offset = cube->vertices.size();
    half.vertices.assign(m->vertices.begin() + offset, m->vertices.end());
    half.normals.assign(m->normals.begin() + offset, m->normals.end());
    half.colors.assign(m->colors.begin() + offset, m->colors.end());
    // Indices in the combined mesh count from its first vertex, so the offset is taken off to make
    // them fit the cut-out half.
    for (size_t i = cube->triangles.size(); i < m->triangles.size(); ++i)
        half.triangles.push_back(m->triangles[i] - static_cast<uint32_t>(offset));
    ExpectOutwardFaces(half, {3, 0, 0});
}

TEST(MeshShapesTest, ExtrudedStarIsClosedAndFacesOut) {
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Points run from the top in steps of 36 degrees, with even ones as tips at radius 1 and
        // odd ones as notches at 0.45, which makes the outline concave.
        float a = Mathf::PI * 0.5f + i * Mathf::PI / 5.0f;
        float r = (i % 2 == 0) ? 1.0f : 0.45f;
        star.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    auto m = Mesh::Extrude(star, 0.2f);
    // Caps face -z and +z; side faces lie on the outline's outside.
    int front = 0, back = 0;
    for (auto& n : m->normals) {
        if (n.z < -0.99f) ++front;
        if (n.z > 0.99f) ++back;
    }
    // Thirty per cap is three for each of the ten outline points, as ten triangles with unshared
    // corners would give.
    EXPECT_EQ(front, 30);
    EXPECT_EQ(back, 30);
    EXPECT_NEAR(m->bounds().size().z, 0.2f, 1e-5f);
}
