#include "Transform.h"

#include <algorithm>

#include "GameObject.h"

namespace engine {

namespace {
uint64_t versionCounter = 1;
void (*moveListener)(Transform*) = nullptr;
}  // namespace

void Transform::MarkDirty() {
    // A dirty transform always has dirty descendants (only a read cleans, and it cleans the
    // parents first), so the walk can stop at the first one already dirty in both.
    if (dirty_ == kAllDirty) return;
    dirty_ = kAllDirty;
    for (Transform* c : children_)
        if (c->dirty_ != kAllDirty) c->MarkDirty();
    if (watcher_ && moveListener) moveListener(this);
}

void Transform::Touch() {
    // The counter only grows, so after reparenting the chain version is higher than before, even
    // if the new parent's number is lower than the old one's.
    version_ = ++versionCounter;
    MarkDirty();
}

uint64_t Transform::latestVersion() { return versionCounter; }
void Transform::SetMoveListener(void (*listener)(Transform*)) { moveListener = listener; }

uint64_t Transform::RefreshVersion() const {
    chainVersion_ = parent_ ? std::max(version_, parent_->version()) : version_;
    dirty_ &= static_cast<uint8_t>(~kVersionDirty);
    return chainVersion_;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    Touch();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
}

const Matrix4& Transform::RefreshWorld() const {
    Matrix4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ &= static_cast<uint8_t>(~(kMatrixDirty | kPositionDirty));
    inverseValid_ = false;
    return world_;
}

Vec3 Transform::RefreshPosition() const {
    // TRS puts the local position into column 3 as it is, and the parent's product sums it
    // as TranslationOfProduct does, so this is the column RefreshWorld will make.
    const Vec3 p = parent_ ? parent_->localToWorldMatrix().TranslationOfProduct(localPosition_) : localPosition_;
    world_(0, 3) = p.x;
    world_(1, 3) = p.y;
    world_(2, 3) = p.z;
    dirty_ &= static_cast<uint8_t>(~kPositionDirty);
    return p;
}

const Matrix4& Transform::worldToLocalMatrix() const {
    // This call must come first: it may rebuild the matrix and in doing so clear inverseValid_.
    const Matrix4& m = localToWorldMatrix();
    if (!inverseValid_) {
        worldInverse_ = m.InverseAffine();
        inverseValid_ = true;
    }
    return worldInverse_;
}

Quat Transform::RefreshRotation() const {
    worldRotation_ = parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
    dirty_ &= static_cast<uint8_t>(~kRotationDirty);
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(Quat q) { SetLocalRotation(parent_ ? Quat::Inverse(parent_->rotation()) * q : q); }

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 d = target - position();
    // A target closer than 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

void Transform::Rotate(Vec3 euler, bool world) {
    Quat q = Quat::Euler(euler);
    if (world)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::Translate(Vec3 delta, bool world) { SetPosition(position() + (world ? delta : rotation() * delta)); }

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    GameObject::NoteStructureChange();
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_ || p == this || (p && p->IsChildOf(this))) return;
    // The world pose is needed only to keep it. Reading it refreshes this transform's (and its old
    // parents') cached values, which the move below makes dirty again; with no old parent and no
    // watcher to hear of the move (a new object put under its parent), nothing else sees the read.
    const bool readPose = worldPositionStays || parent_ || watcher_;
    Vec3 wp = readPose ? position() : Vec3{};
    Quat wr = readPose ? rotation() : Quat{};
    Vec3 ws = readPose ? lossyScale() : Vec3{};
    DetachFromParent();
    parent_ = p;
    if (p) p->children_.push_back(this);
    GameObject::NoteStructureChange();
    if (worldPositionStays) {
        localPosition_ = p ? p->InverseTransformPoint(wp) : wp;
        localRotation_ = p ? (Quat::Inverse(p->rotation()) * wr).normalized() : wr;
        if (p) {
            Vec3 ps = p->lossyScale();
            localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
        } else {
            localScale_ = ws;
        }
    }
    Touch();
    gameObject()->OnParentChanged();
}

Transform* Transform::GetChild(int i) const {
    return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
}

// Called every frame by procedural clips, so it compares in place and allocates nothing.
Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name != head) continue;
        if (slash == std::string_view::npos) return c;
        // A dead end is not final: for "a/b", a first child a without b is passed over and the
        // next child named a is tried.
        if (Transform* r = c->Find(path.substr(slash + 1))) return r;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    GameObject::NoteStructureChange();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* t) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == t) return true;
    return false;
}

}  // namespace engine
