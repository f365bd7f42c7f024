/*
 * Chooses the cameras to draw and converts points between world, viewport and screen. Each camera
 * joins the registry when constructed and leaves it when destroyed, and the static lookups filter
 * that list on each call. World points pass through the view matrix, the projection and the divide
 * by w; the way back scales by the lens directly and needs no inverse projection. Both matrices
 * are kept until the transform's version or a lens value changes.
 */
#include "Camera.h"

#include <algorithm>
#include <cmath>

#include "RenderRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Maths.h"

namespace engine {

namespace {
uint64_t nextSerial = 1;
}

Camera::Camera() : serial_(nextSerial++) { RenderRegistry<Camera>::Add(this); }

Camera::~Camera() { RenderRegistry<Camera>::Remove(this); }

bool Camera::IsDrawable() const { return isActiveAndEnabled() && !destroyRequested(); }

Camera* Camera::main() {
    Camera* best = nullptr;
    // The lowest serial wins, so with several tagged cameras the one constructed first is chosen,
    // whatever the registry's order.
    for (Camera* c : RenderRegistry<Camera>::list())
        if (c->IsDrawable() && c->gameObject()->CompareTag("MainCamera") && (!best || c->serial_ < best->serial_))
            best = c;
    return best;
}

const std::vector<Camera*>& Camera::allCameras() {
    // One list is shared by all callers: the next call overwrites it.
    static std::vector<Camera*> out;
    out.clear();
    for (Camera* c : RenderRegistry<Camera>::list())
        if (c->IsDrawable()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        // std::sort is not stable, so the serial settles equal depths and keeps the order the same
        // every frame.
        return a->depth != b->depth ? a->depth < b->depth : a->serial_ < b->serial_;
    });
    return out;
}

// At least 1, so the aspect and the screen conversions never divide by zero.
int Camera::pixelWidth() const { return std::max(1, Screen::width); }
int Camera::pixelHeight() const { return std::max(1, Screen::height); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    const uint64_t version = t->version();
    // viewKept_ covers the first call, when the version could happen to equal the initial 0.
    if (!viewKept_ || viewVersion_ != version) {
        view_ = Matrix4::TRS(t->position(), t->rotation(), Vec3::one()).InverseAffine();
        viewVersion_ = version;
        viewKept_ = true;
    }
    return view_;
}

Matrix4 Camera::projectionMatrix() const {
    // Holds every input of the projection. A new input must be added to Lens too, or a stale
    // matrix would be returned.
    const Lens now{orthographic, fieldOfView, orthographicSize, aspect(), nearClipPlane, farClipPlane};
    if (projectionKept_ && lens_ == now) return projection_;
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * now.aspect;
        projection_ = Matrix4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    } else {
        projection_ = Matrix4::Perspective(fieldOfView, now.aspect, nearClipPlane, farClipPlane);
    }
    lens_ = now;
    projectionKept_ = true;
    return projection_;
}

Matrix4 Camera::viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 v = worldToCameraMatrix().MultiplyPoint(world);
    float w = 1.0f;
    Vec3 clip = projectionMatrix().MultiplyPointW(v, w);
    // A point exactly in the camera plane has no projection; keep it finite.
    if (std::fabs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
    // x and y go from -1..1 to 0..1. z is taken from view space, not clip depth, so the result can
    // be passed straight to ViewportToWorldPoint.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 vp = WorldToViewportPoint(world);
    return {vp.x * pixelWidth(), vp.y * pixelHeight(), vp.z};
}

Vec3 Camera::ViewportToCameraSpace(Vec3 vp) const {
    float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f;
    if (orthographic) return {nx * orthographicSize * aspect(), ny * orthographicSize, vp.z};
    // At 60 degrees t is tan(30), about 0.577. With aspect 2, viewport (1, 0.5) at distance 10
    // gives x = 11.5 and y = 0.
    float t = Maths::Tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    return {nx * vp.z * t * aspect(), ny * vp.z * t, vp.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    // Unit scale, as in the view matrix, so the two conversions undo each other even on a scaled
    // object.
    Matrix4 camToWorld = Matrix4::TRS(transform()->position(), transform()->rotation(), Vec3::one());
    return camToWorld.MultiplyPoint(ViewportToCameraSpace(vp));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    return ViewportToWorldPoint({s.x / pixelWidth(), s.y / pixelHeight(), s.z});
}

Ray Camera::ViewportPointToRay(Vec3 vp) const {
    // The ray starts on the near plane, not at the camera; vp.z is ignored.
    Vec3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    Ray r;
    r.origin = nearPoint;
    // Orthographic rays are parallel, while perspective rays fan out from the camera's position.
    if (orthographic)
        r.direction = transform()->forward();
    else
        r.direction = (nearPoint - transform()->position()).normalized();
    return r;
}

Ray Camera::ScreenPointToRay(Vec3 s) const { return ViewportPointToRay({s.x / pixelWidth(), s.y / pixelHeight(), 0}); }

}  // namespace engine
