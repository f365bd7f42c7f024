#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "Component.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

/// Position, rotation and scale of a GameObject, relative to its parent. Every GameObject has
/// exactly one, created with it. World values are derived and cached until something above
/// changes.
class Transform : public Component {
public:
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

    // The world values are read far more often than they change: a clean read stays inline.
    // Physics and most scripts want only the position of a moved transform, which needs the
    // parent's matrix but not this one's turned columns: it is made on its own.
    Vec3 position() const {
        return (dirty_ & kPositionDirty) ? RefreshPosition() : Vec3{world_(0, 3), world_(1, 3), world_(2, 3)};
    }
    Quat rotation() const { return (dirty_ & kRotationDirty) ? RefreshRotation() : worldRotation_; }
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    /// Scale in world space, ignoring skew.
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    /// Turns the object so that +z points at the target.
    void LookAt(Vec3 target, Vec3 worldUp = Vec3::up());
    /// Rotates by Euler angles in local space (or world space when world is true).
    void Rotate(Vec3 euler, bool world = false);
    void Translate(Vec3 delta, bool world = false);

    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return Quat::Inverse(rotation()) * d; }
    const Matrix4& localToWorldMatrix() const { return (dirty_ & kMatrixDirty) ? RefreshWorld() : world_; }
    const Matrix4& worldToLocalMatrix() const;

    Transform* parent() const { return parent_; }
    /// Reparents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* p, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Direct child by name, or a path "a/b/c"; nullptr when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform* root();
    bool IsChildOf(const Transform* t) const;

    /// Bumped whenever this transform or one above it moves; lets physics see code moves.
    uint64_t version() const { return (dirty_ & kVersionDirty) ? RefreshVersion() : chainVersion_; }
    /// The newest version handed out to any transform: unchanged means nothing moved anywhere.
    static uint64_t latestVersion();
    /// Physics watches the transforms that carry its colliders and keeps their versions read;
    /// the listener hears once each time one of them, or one above it, starts to move (a move
    /// is heard again only once its version or world values have been read since).
    /// The watcher is the listener's own note of who sits on the transform (null: nobody).
    void SetWatcher(void* w) { watcher_ = w; }
    void* watcher() const { return watcher_; }
    static void SetMoveListener(void (*listener)(Transform*));

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void Touch();
    void DetachFromParent();
    const Matrix4& RefreshWorld() const;
    Vec3 RefreshPosition() const;
    Quat RefreshRotation() const;
    uint64_t RefreshVersion() const;

    void* watcher_ = nullptr;  // set by the move listener's owner for the objects it watches

    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // World values, each made from its parent's on first read after a move. The matrix and the
    // rotation clean their parents first, so a dirty one always has dirty descendants; the
    // inverse belongs to the matrix it was made from.
    mutable Matrix4 world_;
    mutable Matrix4 worldInverse_;
    mutable Quat worldRotation_{};
    // Which world values wait for a refresh, one bit each: a move sets them all, and a move of
    // a transform with all of them set already has nothing to pass on, which one compare tells.
    // The position is the matrix's column 3, which can be clean while the rest of it is not.
    enum : uint8_t { kMatrixDirty = 1, kRotationDirty = 2, kVersionDirty = 4, kPositionDirty = 8, kAllDirty = 15 };
    mutable uint8_t dirty_ = kAllDirty;
    mutable bool inverseValid_ = false;
    uint64_t version_ = 0;
    // The newest version on the way up to the root, kept like the world values.
    mutable uint64_t chainVersion_ = 0;
};

}  // namespace engine
