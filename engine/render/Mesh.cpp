/*
 * Generates the primitive shapes and merges meshes into one. The factories compute corner points
 * and hand each polygon to FlatBuilder, which orients it, gives it its own vertices and a shared
 * normal, and splits it into triangles. Finish then sets the bounds and raises the version before
 * the mesh is handed out. Combine copies placed pieces into one set of arrays and derives the
 * normals afterwards from the final triangles. The remaining methods bring colours, normals,
 * bounds and array sizes back in line after the public arrays were edited.
 */
#include "Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTau = 6.28318530718f;

// Builds flat-shaded meshes: every face gets its own vertices and its own normal.
struct FlatBuilder {
    // Held by reference, so the mesh must outlive the builder; each Face call appends to its
    // arrays.
    Mesh& m;
    // Adds a convex polygon as a fan. The winding is chosen so that the face looks away from
    // `inside` (a point behind the face), which keeps every factory free of winding bookkeeping.
    void Face(std::initializer_list<Vec3> poly, Vec3 inside, std::initializer_list<Vec2> uvs = {}) {
        std::vector<Vec3> p(poly);
        std::vector<Vec2> t(uvs);
        if (p.size() < 3) return;
        Vec3 n = Vec3::Cross(p[1] - p[0], p[2] - p[0]);
        // A zero cross product means the first three corners coincide or lie on a line. If no
        // later pair of corners gives a usable normal either, the polygon has no area and is
        // dropped without adding vertices.
        if (n.sqrMagnitude() < 1e-14f) {
            // The first corner may be degenerate (sphere poles): look further along.
            for (size_t i = 2; i + 1 < p.size() && n.sqrMagnitude() < 1e-14f; ++i)
                n = Vec3::Cross(p[i] - p[0], p[i + 1] - p[0]);
            if (n.sqrMagnitude() < 1e-14f) return;
        }
        Vec3 centroid;
        for (auto& v : p) centroid += v;
        centroid = centroid / static_cast<float>(p.size());
        // A normal that points toward `inside` is backwards. For Quad the first corners give (0,
        // 0, 1), the centroid is the origin and `inside` is (0, 0, 1), so the dot product is -1
        // and the face is turned to look along -z.
        bool flip = Vec3::Dot(n, centroid - inside) < 0;
        if (flip) {
            std::reverse(p.begin(), p.end());
            // The uvs turn with the corners so that pairs stay together; this needs either no uvs
            // or exactly one per corner.
            std::reverse(t.begin(), t.end());
            n = -n;
        }
        n = n.normalized();
        // Taken before the corners are appended, so the fan indices below start at this face's
        // first vertex.
        uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (size_t i = 0; i < p.size(); ++i) {
            m.vertices.push_back(p[i]);
            m.normals.push_back(n);
            m.colors.push_back(Rgba::white());
            m.uv.push_back(i < t.size() ? t[i] : Vec2{0, 0});
        }
        // Four corners give the triangles (0, 1, 2) and (0, 2, 3). All of them share corner 0,
        // which covers the polygon correctly because it is convex.
        for (uint32_t i = 1; i + 1 < p.size(); ++i) {
            m.triangles.push_back(base);
            m.triangles.push_back(base + i);
            m.triangles.push_back(base + i + 1);
        }
    }
};

Vec3 OnCircle(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

// Last step of the factories and Combine: bounds() is not computed on demand, so a mesh returned
// without this would report a default box.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    m->RecalculateBounds();
    m->MarkModified();
    return m;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Cube() {
    auto m = Create("Cube");
    FlatBuilder b{*m};
    const float h = 0.5f;
    Vec3 c[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
    // The centre of the box lies behind all six faces, so one `inside` point serves them all.
    Vec3 o{};
    b.Face({c[0], c[1], c[2], c[3]}, o, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});  // front (-z)
    b.Face({c[5], c[4], c[7], c[6]}, o, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});  // back (+z)
    b.Face({c[4], c[0], c[3], c[7]}, o, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});  // left
    b.Face({c[1], c[5], c[6], c[2]}, o, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});  // right
    b.Face({c[3], c[2], c[6], c[7]}, o, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});  // top
    b.Face({c[4], c[5], c[1], c[0]}, o, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});  // bottom
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Sphere(int segments) {
    segments = std::max(4, segments);
    // At least two rings keep the top and bottom caps apart, since each cap is a ring of its own.
    // The default 12 segments give 6 rings.
    int rings = std::max(2, segments / 2);
    auto m = Create("Sphere");
    FlatBuilder b{*m};
    // ring runs from 0 at the top pole to `rings` at the bottom pole; seg runs around y, and seg
    // == segments lands back on the start to close the seam.
    auto point = [&](int ring, int seg) {
        float phi = Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);
        float theta = kTau * static_cast<float>(seg) / static_cast<float>(segments);
        return OnCircle(theta, 0.5f * std::sin(phi), 0.5f * std::cos(phi));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // At the top pole a and bb are the same point, and at the bottom pole c and d are, so
            // those rings use triangles instead of quads with a collapsed edge.
            Vec3 a = point(r, s), bb = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            if (r == 0)
                b.Face({a, c, d}, {});
            else if (r == rings - 1)
                b.Face({a, bb, c}, {});
            else
                b.Face({a, bb, c, d}, {});
        }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
    segments = std::max(3, segments);
    auto m = Create("Cylinder");
    FlatBuilder b{*m};
    for (int s = 0; s < segments; ++s) {
        float a0 = kTau * s / segments, a1 = kTau * (s + 1) / segments;
        // Each segment adds one side quad and two cap triangles, four triangles in all, so 12
        // segments make 48. The empty last argument is the origin, which lies behind side and caps
        // alike.
        b.Face({OnCircle(a0, 0.5f, -1), OnCircle(a1, 0.5f, -1), OnCircle(a1, 0.5f, 1), OnCircle(a0, 0.5f, 1)}, {});
        b.Face({{0, 1, 0}, OnCircle(a0, 0.5f, 1), OnCircle(a1, 0.5f, 1)}, {});
        b.Face({{0, -1, 0}, OnCircle(a0, 0.5f, -1), OnCircle(a1, 0.5f, -1)}, {});
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Cone(int segments) {
    segments = std::max(3, segments);
    auto m = Create("Cone");
    FlatBuilder b{*m};
    // A point on the axis between base and apex: the sides look outward from it and the base looks
    // down.
    Vec3 inside{0, -0.25f, 0};
    for (int s = 0; s < segments; ++s) {
        float a0 = kTau * s / segments, a1 = kTau * (s + 1) / segments;
        b.Face({{0, 0.5f, 0}, OnCircle(a0, 0.5f, -0.5f), OnCircle(a1, 0.5f, -0.5f)}, inside);
        b.Face({{0, -0.5f, 0}, OnCircle(a0, 0.5f, -0.5f), OnCircle(a1, 0.5f, -0.5f)}, inside);
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Capsule(int segments) {
    segments = std::max(4, segments);
    // Bands per hemisphere: 12 segments give 3, and 4 to 7 segments give 1.
    int half = std::max(1, segments / 4);
    auto m = Create("Capsule");
    FlatBuilder b{*m};
    // Rings from the top pole to the bottom pole; the middle band is the straight part.
    std::vector<std::pair<float, float>> rings;  // (radius, y)
    for (int i = 0; i <= half; ++i) {
        float phi = 0.5f * Mathf::PI * i / half;
        rings.push_back({0.5f * std::sin(phi), 0.5f + 0.5f * std::cos(phi)});
    }
    // Starts again at full radius but at y = -0.5, while the loop above ended at y = 0.5. The two
    // equal radii form the straight band, one unit high.
    for (int i = 0; i <= half; ++i) {
        float phi = 0.5f * Mathf::PI * i / half;
        rings.push_back({0.5f * std::cos(phi), -0.5f - 0.5f * std::sin(phi)});
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            float a0 = kTau * s / segments, a1 = kTau * (s + 1) / segments;
            Vec3 a = OnCircle(a0, rings[r].first, rings[r].second), bb = OnCircle(a1, rings[r].first, rings[r].second);
            Vec3 c = OnCircle(a1, rings[r + 1].first, rings[r + 1].second),
                 d = OnCircle(a0, rings[r + 1].first, rings[r + 1].second);
            // The poles are tested with a tolerance because the cosine of a quarter turn in float
            // is not exactly zero, so the bottom radius comes out as a tiny number.
            if (rings[r].first < 1e-5f)
                b.Face({a, c, d}, {});
            else if (rings[r + 1].first < 1e-5f)
                b.Face({a, bb, c}, {});
            else
                b.Face({a, bb, c, d}, {});
        }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Plane(int cells) {
    cells = std::max(1, cells);
    auto m = Create("Plane");
    FlatBuilder b{*m};
    float step = 10.0f / cells;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            // With 4 cells the step is 2.5, so the cell at i = 1 spans x from -2.5 to 0 and u from
            // 0.25 to 0.5.
            float x0 = -5 + i * step, z0 = -5 + j * step, x1 = x0 + step, z1 = z0 + step;
            float u0 = static_cast<float>(i) / cells, v0 = static_cast<float>(j) / cells;
            float u1 = u0 + 1.0f / cells, v1 = v0 + 1.0f / cells;
            // The reference point sits one unit below the middle of the cell, which makes the quad
            // face up.
            b.Face({{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}}, {(x0 + x1) / 2, -1, (z0 + z1) / 2},
                   {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
        }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Quad() {
    auto m = Create("Quad");
    FlatBuilder b{*m};
    b.Face({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}, {0, 0, 1},
           {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Ring(float innerRadius, float outerRadius, int segments) {
    segments = std::max(3, segments);
    auto m = Create("Ring");
    FlatBuilder b{*m};
    for (int s = 0; s < segments; ++s) {
        float a0 = kTau * s / segments, a1 = kTau * (s + 1) / segments;
        // With innerRadius 0 the first two corners coincide; Face then takes the normal from the
        // later corners, and the ring becomes a disc.
        b.Face({OnCircle(a0, innerRadius, 0), OnCircle(a1, innerRadius, 0), OnCircle(a1, outerRadius, 0),
                OnCircle(a0, outerRadius, 0)},
               {0, -1, 0});
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Extrude(const std::vector<Vec2>& outline, float depth) {
    auto m = Create("Extruded");
    // Too few points give an empty mesh, not null, so callers can use the result without a check.
    if (outline.size() < 3) return Finish(m);
    FlatBuilder b{*m};
    Vec2 c;
    for (auto& p : outline) c += p;
    c = c / static_cast<float>(outline.size());
    float h = depth * 0.5f;
    size_t n = outline.size();
    // Caps as fans around the centroid, so star shapes (symbols) work as well as convex ones.
    for (size_t i = 0; i < n; ++i) {
        // The modulo joins the last point back to the first, so the outline must not repeat its
        // first point at the end.
        Vec2 p0 = outline[i], p1 = outline[(i + 1) % n];
        b.Face({{c.x, c.y, -h}, {p0.x, p0.y, -h}, {p1.x, p1.y, -h}}, {c.x, c.y, 0});
        b.Face({{c.x, c.y, h}, {p0.x, p0.y, h}, {p1.x, p1.y, h}}, {c.x, c.y, 0});
        // The side faces away from the centroid line of its own edge.
        Vec2 mid = (p0 + p1) * 0.5f;
        Vec2 edge = p1 - p0;
        // The edge direction turned a quarter clockwise: an edge from (0, 0) to (1, 0) gives (0,
        // -1), which is outside a counter-clockwise outline. A clockwise outline would turn the
        // sides inward, while the caps would still face out.
        Vec2 out{edge.y, -edge.x};
        // Counter-clockwise outlines have their outside to the right of each edge.
        b.Face({{p0.x, p0.y, -h}, {p1.x, p1.y, -h}, {p1.x, p1.y, h}, {p0.x, p0.y, h}},
               {mid.x - out.x, mid.y - out.y, 0});
    }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Combine(const std::vector<CombineInstance>& pieces, const std::string& name) {
    auto m = Create(name);
    // The first pass only counts, so the arrays are allocated once at full size.
    size_t nv = 0, ni = 0;
    for (auto& p : pieces)
        if (p.mesh) {
            nv += p.mesh->vertices.size();
            ni += p.mesh->triangles.size();
        }
    m->vertices.reserve(nv);
    m->normals.reserve(nv);
    m->colors.reserve(nv);
    m->uv.reserve(nv);
    m->triangles.reserve(ni);
    for (auto& p : pieces) {
        if (!p.mesh) continue;
        const Mesh& s = *p.mesh;
        // Piece indices start at 0 and must be shifted past the vertices already merged. After one
        // cube, which has 24 vertices, the next piece starts at 24.
        uint32_t base = static_cast<uint32_t>(m->vertices.size());
        // A mirroring matrix turns faces inside out; swap the winding to keep them facing out.
        const Matrix4& t = p.transform;
        Vec3 ax{t(0, 0), t(1, 0), t(2, 0)}, ay{t(0, 1), t(1, 1), t(2, 1)}, az{t(0, 2), t(1, 2), t(2, 2)};
        // This is the sign of the determinant of the matrix's 3x3 part. A scale of (-1, 1, 1)
        // gives -1, while two mirrored axes cancel out to a plain rotation.
        bool mirrored = Vec3::Dot(Vec3::Cross(ax, ay), az) < 0;
        for (size_t i = 0; i < s.vertices.size(); ++i) {
            m->vertices.push_back(t.MultiplyPoint(s.vertices[i]));
            // Flat faces own their vertices, so the normals are rebuilt from the placed faces
            // below; that also stays right under non-uniform scale.
            m->normals.push_back(Vec3::up());
            Rgba col = i < s.colors.size() ? s.colors[i] : Rgba::white();
            m->colors.push_back(col * p.color);
            m->uv.push_back(i < s.uv.size() ? s.uv[i] : Vec2{});
        }
        // Indices left over after the last full triple are ignored.
        for (size_t i = 0; i + 2 < s.triangles.size(); i += 3) {
            uint32_t a = base + s.triangles[i], b = base + s.triangles[i + 1], c = base + s.triangles[i + 2];
            m->triangles.push_back(a);
            m->triangles.push_back(mirrored ? c : b);
            m->triangles.push_back(mirrored ? b : c);
        }
    }
    // Has to follow the winding swap above, because the normal direction comes from the corner
    // order. In a piece with shared vertices, smooth normals are lost here.
    m->RecalculateNormals();
    return Finish(m);
}

void Mesh::SetColor(Rgba c) {
    colors.assign(vertices.size(), c);
    ++version_;
}

void Mesh::RecalculateNormals() {
    // Vertices that no usable triangle touches keep this upward normal.
    normals.assign(vertices.size(), Vec3::up());
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Triangles that index past the vertices are skipped, which keeps the reads below in
        // range.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        Vec3 n = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]).normalized();
        // A triangle without area has no direction, so its corners keep what they had.
        if (n.sqrMagnitude() == 0) continue;
        normals[a] = normals[b] = normals[c] = n;
    }
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starts from a real vertex rather than zero, so a mesh lying away from the origin does not
    // get a box stretched to reach it.
    Vec3 lo = vertices[0], hi = vertices[0];
    for (auto& v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::MarkModified() {
    size_t n = vertices.size();
    // A wrong count rebuilds the normals completely, whereas colours and uvs keep their existing
    // entries and are only padded or cut. Bounds are not touched here, so moved vertices also need
    // RecalculateBounds.
    if (normals.size() != n) RecalculateNormals();
    if (colors.size() != n) colors.resize(n, Rgba::white());
    if (uv.size() != n) uv.resize(n, Vec2{});
    ++version_;
}

}  // namespace engine
