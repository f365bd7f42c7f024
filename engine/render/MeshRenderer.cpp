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
    instance_.reset();
}

std::shared_ptr<Material> MeshRenderer::material() {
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
    // with the same products, so the same floats; the products are shared between the corners.
    const float xs[2] = {lo.x, hi.x}, ys[2] = {lo.y, hi.y}, zs[2] = {lo.z, hi.z};
    float px[3][2], py[3][2], pz[3][2];
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 2; ++k) {
            px[r][k] = w.m[r] * xs[k];
            py[r][k] = w.m[4 + r] * ys[k];
            pz[r][k] = w.m[8 + r] * zs[k];
        }
    Bounds out;
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        const int a = i & 1, b = (i >> 1) & 1, c = (i >> 2) & 1;
        Vec3 p{px[0][a] + py[0][b] + pz[0][c] + w.m[12], px[1][a] + py[1][b] + pz[1][c] + w.m[13],
               px[2][a] + py[2][b] + pz[2][c] + w.m[14]};
        if (first) {
            out.SetMinMax(p, p);
            first = false;
        } else {
            out.Encapsulate(p);
        }
    }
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
