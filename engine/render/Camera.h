#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"

namespace engine {

/// A ray: origin and unit direction.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A view into the world, drawn every frame while enabled, in ascending depth. The camera looks
/// along its transform's +z with +y up. Screen points are pixels with the origin at the bottom
/// left of the whole screen (Screen::width x Screen::height); viewport points are 0..1 over
/// the same area; z is the distance in world units along the view direction. Owned by its
/// object.
class Camera : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };
    /// Bits of depthTextureMode.
    enum DepthTextureMode { None = 0, Depth = 1, DepthNormals = 2 };

    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    ClearFlags clearFlags = ClearFlags::Skybox;
    Rgba backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Cameras draw in ascending depth; later ones draw over earlier ones.
    float depth = 0.0f;
    bool orthographic = false;
    /// Half the vertical size of the view in world units, for orthographic cameras.
    float orthographicSize = 5.0f;
    /// Layers this camera draws (bit per object layer).
    unsigned cullingMask = 0xFFFFFFFFu;
    /// Extra textures effects may read; kept as flags (the forward renderer makes depth anyway).
    int depthTextureMode = None;

    /// The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* main();
    /// Every enabled camera on an active object, sorted by depth. The list is reused.
    static const std::vector<Camera*>& allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    /// Width over height of the screen.
    float aspect() const;

    /// The view matrix: world into the camera's left-handed space (+z ahead, +y up, no scale).
    Matrix4 worldToCameraMatrix() const;
    /// Camera space into GL clip space (depth -1..1).
    Matrix4 projectionMatrix() const;
    /// projectionMatrix * worldToCameraMatrix.
    Matrix4 viewProjectionMatrix() const;

    /// World point to screen pixels; z is the distance ahead of the camera (negative behind).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// Screen pixels (z = distance ahead) to a world point.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    /// The ray from the camera through a screen point (z ignored).
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ViewportPointToRay(Vec3 viewport) const;

    Camera();
    ~Camera() override;

private:
    bool IsDrawable() const;
    Vec3 ViewportToCameraSpace(Vec3 viewport) const;
    uint64_t serial_ = 0;
    // The last matrices handed out and what they were made from: the labels and the look's
    // checks project many points a frame through an unmoved camera, and each matrix costs a
    // tangent or an inverse to make. The same inputs make the same floats, so a kept one is
    // exactly what a fresh one would be.
    mutable bool viewKept_ = false;
    mutable uint64_t viewVersion_ = 0;
    mutable Matrix4 view_;
    struct Lens {
        bool orthographic = false;
        float fieldOfView = 0, orthographicSize = 0, aspect = 0, nearClip = 0, farClip = 0;
        bool operator==(const Lens&) const = default;
    };
    mutable bool projectionKept_ = false;
    mutable Lens lens_;
    mutable Matrix4 projection_;
};

}  // namespace engine
