/*
 * Makes the meshes and materials of the clouds, water and decorations in code, from a few basic
 * solids. Put describes one coloured solid, and Mesh::Combine joins a list of them into a single
 * mesh. Each public function keeps its result in a function-local static: the first call builds
 * it, and later calls return the same object. A change made through a returned pointer therefore
 * shows on everything that uses that mesh or material.
 */
#include "EnvironmentLook.h"

#include <vector>

#include "engine/math/Matrix4.h"
#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

using engine::Material;
using engine::Matrix4;
using engine::Mesh;
using engine::Quat;
using engine::Rgba;
using engine::ShaderKind;
using engine::Vec3;

namespace {
using Piece = Mesh::CombineInstance;

// Describes one solid for Mesh::Combine; euler is in degrees and defaults to no rotation, so only
// tilted pieces pass it.
Piece Put(const std::shared_ptr<Mesh>& mesh, Vec3 at, Vec3 scale, Rgba color, Vec3 euler = {}) {
    return Piece{mesh, Matrix4::TRS(at, Quat::Euler(euler), scale), color};
}

// One sphere shared by the clouds and the leaves. Combine takes it with a separate matrix and
// colour for each piece, so the same mesh can appear many times in one list.
const std::shared_ptr<Mesh>& Ball() {
    static const auto m = Mesh::Sphere(10);
    return m;
}

const Rgba kCloudWhite{1.0f, 1.0f, 1.0f, 1}, kCloudShade{0.90f, 0.93f, 0.98f, 1};
const Rgba kBark{0.45f, 0.30f, 0.18f, 1}, kLeaf{0.30f, 0.68f, 0.28f, 1}, kLeafDark{0.18f, 0.50f, 0.26f, 1};
const Rgba kStone{0.58f, 0.56f, 0.54f, 1}, kStoneDark{0.44f, 0.43f, 0.42f, 1};
const Rgba kEarth{0.52f, 0.38f, 0.24f, 1}, kGrass{0.40f, 0.72f, 0.32f, 1};

// A cloud as a row of puffs, biggest in the middle. Each variant has its own puff layout so the
// ring does not look stamped.
std::shared_ptr<Mesh> MakeCloud(int variant) {
    struct Puff {
        float x, y, z, r;
    };
    // One row per shape. When kCloudShapes grows, add a row here and a MakeCloud call in Cloud, or
    // the new entry is an empty layout and a null mesh.
    static const std::vector<Puff> layouts[EnvironmentLook::kCloudShapes] = {
        {{0, 0, 0, 160}, {-140, -30, 10, 110}, {140, -25, -10, 120}, {-250, -60, 0, 70}, {250, -55, 5, 75}},
        {{0, 10, 0, 140}, {-120, -20, 20, 120}, {110, -30, -15, 100}, {210, -50, 10, 80}, {-60, 60, 0, 90}},
        {{-60, 0, 0, 130}, {70, 15, 10, 150}, {200, -40, 0, 90}, {-200, -45, -10, 85}, {10, -55, 40, 110}},
    };
    std::vector<Piece> parts;
    // Each puff is scaled to twice its r across but only 1.6 times its r in height, which flattens
    // it: r = 160 gives 320 by 256 by 320. Puffs centred below y = 0 take the bluish shade, so the
    // underside looks darker than the top.
    for (const Puff& p : layouts[variant % EnvironmentLook::kCloudShapes])
        parts.push_back(
            Put(Ball(), {p.x, p.y, p.z}, {p.r * 2, p.r * 1.6f, p.r * 2}, p.y < 0 ? kCloudShade : kCloudWhite));
    return Mesh::Combine(parts, "Cloud" + std::to_string(variant + 1));
}
}  // namespace

const std::shared_ptr<Mesh>& EnvironmentLook::Cloud(int variant) {
    static const std::shared_ptr<Mesh> meshes[kCloudShapes] = {MakeCloud(0), MakeCloud(1), MakeCloud(2)};
    // In C++ the remainder of a negative number is negative, so the count is added and the
    // remainder taken again. With three shapes, -1 gives -1, then 2, then 2, and 4 gives 1, so any
    // variant picks a valid entry.
    return meshes[(variant % kCloudShapes + kCloudShapes) % kCloudShapes];
}

// A low, wide bank sized in units rather than in the hundreds that Cloud uses, so the two meshes
// are not interchangeable at the same scale.
const std::shared_ptr<Mesh>& EnvironmentLook::CloudBank() {
    static const auto m = Mesh::Combine(
        {
            Put(Ball(), {0, 0, 0}, {14, 5, 12}, kCloudWhite),
            Put(Ball(), {-9, -1, 2}, {11, 4, 10}, kCloudShade),
            Put(Ball(), {9, -1, -2}, {12, 4.5f, 10}, kCloudShade),
            Put(Ball(), {-3, 1.2f, -4}, {9, 4, 8}, kCloudWhite),
            Put(Ball(), {4, 0.8f, 5}, {8, 3.5f, 7}, kCloudWhite),
        },
        "CloudBank");
    return m;
}

std::shared_ptr<Material> EnvironmentLook::CloudMaterial() {
    static auto m = [] {
        auto c = Material::Create(ShaderKind::Lit, Rgba::white(), "Cloud");
        // Emission is added whatever the lighting, so the sides turned away from the sun stay pale
        // instead of going dark.
        c->emission = {0.35f, 0.35f, 0.38f, 1};
        return c;
    }();
    return m;
}

const std::shared_ptr<Mesh>& EnvironmentLook::WaterSurface() {
    static const auto m = Mesh::Cube();
    return m;
}

std::shared_ptr<Material> EnvironmentLook::WaterMaterial() {
    static auto m = [] {
        auto w = Material::Create(ShaderKind::Lit, {0.18f, 0.52f, 0.95f, 0.7f}, "Water");
        // The colour's alpha of 0.7 is meant for blending, so the material is switched to
        // transparent as well.
        w->SetTransparent(true);
        w->emission = {0.03f, 0.10f, 0.22f, 1};
        return w;
    }();
    return m;
}

const std::shared_ptr<Mesh>& EnvironmentLook::Tree() {
    static const auto m = Mesh::Combine(
        {
            Put(Mesh::Cylinder(8), {0, 1.0f, 0}, {0.45f, 1.0f, 0.45f}, kBark),
            Put(Ball(), {0, 3.0f, 0}, {2.6f, 2.4f, 2.6f}, kLeaf),
            Put(Ball(), {0.7f, 3.8f, 0.3f}, {1.6f, 1.5f, 1.6f}, kLeafDark),
        },
        "Tree");
    return m;
}

const std::shared_ptr<Mesh>& EnvironmentLook::Pine() {
    static const auto m = Mesh::Combine(
        {
            Put(Mesh::Cylinder(6), {0, 0.6f, 0}, {0.35f, 0.6f, 0.35f}, kBark),
            Put(Mesh::Cone(8), {0, 2.2f, 0}, {2.4f, 2.4f, 2.4f}, kLeafDark),
            Put(Mesh::Cone(8), {0, 3.6f, 0}, {1.7f, 1.9f, 1.7f}, kLeaf),
        },
        "Pine");
    return m;
}

const std::shared_ptr<Mesh>& EnvironmentLook::Rock() {
    static const auto m = Mesh::Combine(
        {
            Put(Mesh::Sphere(6), {0, 0.5f, 0}, {2.0f, 1.3f, 1.6f}, kStone, {0, 20, 8}),
            Put(Mesh::Sphere(6), {0.9f, 0.35f, 0.5f}, {1.1f, 0.8f, 1.0f}, kStoneDark, {0, -30, 0}),
        },
        "Rock");
    return m;
}

const std::shared_ptr<Mesh>& EnvironmentLook::Crystal() {
    // These colours are read only while the static mesh is being built on the first call.
    const Rgba a{0.55f, 0.85f, 1.0f, 1}, b{0.75f, 0.60f, 1.0f, 1};
    static const auto m = Mesh::Combine(
        {
            Put(Mesh::Cone(5), {0, 1.4f, 0}, {0.9f, 2.8f, 0.9f}, a),
            Put(Mesh::Cone(5), {0.6f, 0.8f, 0.2f}, {0.6f, 1.6f, 0.6f}, b, {0, 0, -18}),
            Put(Mesh::Cone(5), {-0.5f, 0.7f, -0.2f}, {0.5f, 1.4f, 0.5f}, a, {0, 0, 20}),
        },
        "Crystal");
    return m;
}

const std::shared_ptr<Mesh>& EnvironmentLook::Island() {
    static const auto m = Mesh::Combine(
        {
            // Upside-down cone of earth with a grass cap, a tree and two rocks on top.
            Put(Mesh::Cone(9), {0, -4.0f, 0}, {16, 8, 14}, kEarth, {180, 0, 0}),
            Put(Mesh::Cylinder(9), {0, 0.1f, 0}, {16, 0.2f, 14}, kGrass),
            Put(Mesh::Cylinder(8), {-2, 1.5f, 1}, {0.6f, 1.5f, 0.6f}, kBark),
            Put(Ball(), {-2, 4.5f, 1}, {4.0f, 3.6f, 4.0f}, kLeaf),
            Put(Mesh::Sphere(6), {3.5f, 0.7f, -2}, {2.4f, 1.6f, 2.0f}, kStone),
            Put(Mesh::Sphere(6), {4.6f, 0.5f, 0.4f}, {1.3f, 1.0f, 1.2f}, kStoneDark),
        },
        "Island");
    return m;
}

std::shared_ptr<Material> EnvironmentLook::DecorationMaterial() {
    // The base colour is white because the colours belong to the mesh pieces, which lets
    // differently coloured decorations share this one material.
    static auto m = Material::Create(ShaderKind::Lit, Rgba::white(), "Decoration");
    return m;
}
