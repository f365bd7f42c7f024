#include "MeshRenderer.h"

#include <algorithm>

#include "RenderRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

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
    const Matrix4& w = transform()->localToWorldMatrix();
    Vec3 lo = lb.min(), hi = lb.max();
    Bounds out;
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        Vec3 c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Vec3 p = w.MultiplyPoint(c);
        if (first) {
            out.SetMinMax(p, p);
            first = false;
        } else {
            out.Encapsulate(p);
        }
    }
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
