#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Bounds.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

/// Triangles with per-vertex positions, normals, colours and uvs, in the object's local units.
/// An asset shared by every renderer that shows it (shared_ptr). Triangles are wound clockwise
/// seen from their front, as the left-handed world expects; the factories make flat-shaded
/// low-poly shapes (every face has its own vertices), white unless a colour is given, so the
/// material colour shows through. Code that edits the arrays calls MarkModified so the renderer
/// uploads them again.
class Mesh {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Rgba> colors;
    std::vector<Vec2> uv;
    std::vector<uint32_t> triangles;

    /// One piece for Combine: a mesh placed by a matrix and tinted by a colour (multiplies its
    /// vertex colours).
    struct CombineInstance {
        std::shared_ptr<Mesh> mesh;
        Matrix4 transform;
        Rgba color = Rgba::white();
    };

    static std::shared_ptr<Mesh> Create(const std::string& name = "Mesh") {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        return m;
    }

    // Shapes, all centred on the origin. Sizes follow common engine primitives.
    /// 1 x 1 x 1 box.
    static std::shared_ptr<Mesh> Cube();
    /// Diameter 1; segments around (at least 4), half as many rings.
    static std::shared_ptr<Mesh> Sphere(int segments = 12);
    /// Radius 0.5, height 2 along y.
    static std::shared_ptr<Mesh> Cylinder(int segments = 12);
    /// Radius 0.5 at the base (y = -0.5), apex at y = 0.5.
    static std::shared_ptr<Mesh> Cone(int segments = 12);
    /// Radius 0.5, height 2 along y (hemispheres included).
    static std::shared_ptr<Mesh> Capsule(int segments = 12);
    /// 10 x 10 in the xz plane, facing up, divided into cells x cells quads.
    static std::shared_ptr<Mesh> Plane(int cells = 1);
    /// 1 x 1 in the xy plane, facing -z (toward a camera that looks along +z).
    static std::shared_ptr<Mesh> Quad();
    /// A flat ring in the xz plane between two radii, facing up (portal rims, target marks).
    static std::shared_ptr<Mesh> Ring(float innerRadius, float outerRadius, int segments = 24);
    /// A prism of extruded 2D outline points (counter-clockwise in xy), depth along z, centred.
    static std::shared_ptr<Mesh> Extrude(const std::vector<Vec2>& outline, float depth);

    /// Bakes pieces into one mesh (figures made of parts). Pieces without a mesh are skipped.
    static std::shared_ptr<Mesh> Combine(const std::vector<CombineInstance>& pieces,
                                         const std::string& name = "Combined");

    /// Sets every vertex colour (the arrays are sized to the vertices).
    void SetColor(Rgba c);
    /// Face normals from the triangles (shared vertices get the last face's normal).
    void RecalculateNormals();
    void RecalculateBounds();
    /// Box around the vertices, as of the last RecalculateBounds (factories and Combine call it).
    const Bounds& bounds() const { return bounds_; }
    int vertexCount() const { return static_cast<int>(vertices.size()); }
    /// Fills missing normals, colours and uvs so every array matches the vertices, and marks the
    /// mesh changed.
    void MarkModified();
    /// Bumped by MarkModified; the renderer re-uploads when it changes.
    uint64_t version() const { return version_; }
    /// A slot for the renderer's buffers of this mesh.
    mutable std::shared_ptr<void> rendererData;

private:
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace engine
