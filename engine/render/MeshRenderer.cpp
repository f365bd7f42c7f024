#include "MeshRenderer.h"

#include <algorithm>

#include "RenderRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
bool SameBox(const Bounds& a, const Bounds& b) {
    return a.center.x == b.center.x && a.center.y == b.center.y && a.center.z == b.center.z &&
           a.extents.x == b.extents.x && a.extents.y == b.extents.y && a.extents.z == b.extents.z;
}
}  // namespace

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
    // Forgetting the old copy makes the next material() call clone the newly assigned material.
    instance_.reset();
}

std::shared_ptr<Material> MeshRenderer::material() {
    // Comparing with slot 0 catches code that wrote sharedMaterials directly: the stale copy is
    // then not returned and a new one is made.
    if (instance_ && !sharedMaterials.empty() && sharedMaterials[0] == instance_) return instance_;
    if (sharedMaterials.empty() || !sharedMaterials[0]) return nullptr;
    instance_ = Material::Instantiate(*sharedMaterials[0]);
    sharedMaterials[0] = instance_;
    return instance_;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(m);
    else
        sharedMaterials[0] = m;
    instance_ = std::move(m);
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Bounds{transform()->position(), Vec3{}};
    const Bounds& lb = mesh->bounds();
    // The box is a function of the mesh's box and the world matrix, and the matrix changes only
    // with the transform's version (its own moves and those above it).
    const Transform* t = transform();
    const uint64_t version = t->version();
    if (cachedMesh_ == mesh.get() && cachedTransform_ == t && cachedVersion_ == version &&
        SameBox(cachedMeshBounds_, lb))
        return cachedBounds_;
    const Matrix4& w = t->localToWorldMatrix();
    Vec3 lo = lb.min(), hi = lb.max();
    // Each corner through the matrix as Matrix4::MultiplyPoint sums it, ((x + y) + z) + w per row
    // with the same products, then taken into the box as Bounds::Encapsulate does it, corner by
    // corner with its min, max, centre and extents; the three axes ride in the lanes of one
    // vector (the fourth is zero), each lane doing exactly the float steps of its axis.
    using Lanes = float __attribute__((vector_size(16)));
    using Mask = int32_t __attribute__((vector_size(16)));
    const Lanes c0 = {w.m[0], w.m[1], w.m[2], 0}, c1 = {w.m[4], w.m[5], w.m[6], 0};
    const Lanes c2 = {w.m[8], w.m[9], w.m[10], 0}, move = {w.m[12], w.m[13], w.m[14], 0};
    const Lanes xs[2] = {c0 * lo.x, c0 * hi.x}, ys[2] = {c1 * lo.y, c1 * hi.y}, zs[2] = {c2 * lo.z, c2 * hi.z};
    auto pick = [](Mask take, Lanes a, Lanes b) {  // a where take is set, b elsewhere
        return reinterpret_cast<Lanes>((reinterpret_cast<Mask>(a) & take) | (reinterpret_cast<Mask>(b) & ~take));
    };
    const Lanes first = xs[0] + ys[0] + zs[0] + move;
    Lanes center = (first + first) * 0.5f, extents = (first - first) * 0.5f;
    auto grow = [&](Lanes p) {
        const Lanes boxLo = center - extents, boxHi = center + extents;
        const Lanes newLo = pick(p < boxLo, p, boxLo);  // std::min(boxLo, p)
        const Lanes newHi = pick(boxHi < p, p, boxHi);  // std::max(boxHi, p)
        center = (newLo + newHi) * 0.5f;
        extents = (newHi - newLo) * 0.5f;
    };
    // Corner i takes x from bit 0, y from bit 1 and z from bit 2, in the order they always came.
    grow(xs[1] + ys[0] + zs[0] + move);
    grow(xs[0] + ys[1] + zs[0] + move);
    grow(xs[1] + ys[1] + zs[0] + move);
    grow(xs[0] + ys[0] + zs[1] + move);
    grow(xs[1] + ys[0] + zs[1] + move);
    grow(xs[0] + ys[1] + zs[1] + move);
    grow(xs[1] + ys[1] + zs[1] + move);
    Bounds out;
    out.center = {center[0], center[1], center[2]};
    out.extents = {extents[0], extents[1], extents[2]};
    cachedBounds_ = out;
    cachedMeshBounds_ = lb;
    cachedMesh_ = mesh.get();
    cachedTransform_ = t;
    cachedVersion_ = version;
    return out;
}

bool MeshRenderer::isVisible() const {
    return enabled() && gameObject()->activeInHierarchy() && mesh && !mesh->triangles.empty() &&
           !sharedMaterials.empty() && sharedMaterials[0];
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return RenderRegistry<MeshRenderer>::list(); }

MeshRenderer::MeshRenderer() { RenderRegistry<MeshRenderer>::Add(this); }

MeshRenderer::~MeshRenderer() { RenderRegistry<MeshRenderer>::Remove(this); }

}  // namespace engine
