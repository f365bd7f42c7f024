#include "RectTransform.h"

#include <cmath>

#include "Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// Bumped by every change that can alter some rectangle's size, so an up-to-date element can
// answer without walking up to its canvas again.
uint64_t rectGeneration = 1;
// No screen is -1 wide, so the first Sync records the real size.
int seenScreenW = -1, seenScreenH = -1;

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

RectTransform* RectTransform::Find(GameObject* go) {
    if (!go) return nullptr;
    const auto& comps = go->components();
    // The rectangle is nearly always the first component after the Transform.
    if (comps.size() > 1)
        if (auto* rt = GameObject::As<RectTransform>(comps[1].get())) return rt;
    return go->GetComponent<RectTransform>();
}

RectTransform* RectTransform::Require(GameObject* go) {
    if (RectTransform* rt = Find(go)) return rt;
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? Find(p->gameObject()) : nullptr;
}

Vec2 RectTransform::AnchorReference(const Rect& parent, Vec2 aMin, Vec2 aMax, Vec2 pivot) {
    // The pivot picks a point between the anchors. With a parent from x -100 to 100, anchors 0.25
    // and 0.75 and pivot 0, the fraction is 0.25 and the reference is -50.
    Vec2 frac = aMin + Mul(aMax - aMin, pivot);
    return parent.min() + Mul(parent.size(), frac);
}

void RectTransform::Sync() const {
    // Children resynced during this call ask for this rect() again; returning here ends that
    // recursion with the values held so far.
    if (syncing_) return;
    if (Screen::width != seenScreenW || Screen::height != seenScreenH) {
        // A new screen size resizes every root canvas, and so possibly every rectangle.
        seenScreenW = Screen::width;
        seenScreenH = Screen::height;
        ++rectGeneration;
    }
    Transform* parentTf = transform()->parent();
    // The parent pointer is compared as well, because reparenting need not raise the generation. A
    // canvas-driven rectangle never takes this exit, so its canvas is consulted on each sync.
    if (!drivingCanvas_ && synced_ && syncedGeneration_ == rectGeneration && seenParentTransform_ == parentTf) return;
    syncing_ = true;
    if (drivingCanvas_) drivingCanvas_->UpdateRootRect();
    RectTransform* prt = parentRect();
    ObjectHandle ph = prt ? prt->handle() : ObjectHandle{};
    Rect pr = prt ? prt->rect() : Rect{};
    if (!synced_ || !(ph == seenParent_)) {
        // New here (or moved under another parent): the Transform's local position is the
        // truth, and anchoredPosition follows from it.
        seenParent_ = ph;
        seenParentRect_ = pr;
        synced_ = true;
    } else if (pr != seenParentRect_) {
        // The parent changed size: keep the anchored position, as layouts expect.
        Vec3 lp = transform()->localPosition();
        // The old anchored position must come from the old parent rectangle. With anchors at 1 and
        // a centred parent growing from 200 to 300 wide, local x 90 means -10 from the edge at
        // 100, so it becomes 140.
        Vec2 ap = Vec2(lp.x, lp.y) - AnchorReference(seenParentRect_, anchorMin_, anchorMax_, pivot_);
        Vec2 ref = AnchorReference(pr, anchorMin_, anchorMax_, pivot_);
        seenParentRect_ = pr;
        Vec2 np = ref + ap;
        if (np.x != lp.x || np.y != lp.y) transform()->SetLocalPosition({np.x, np.y, lp.z});
    }
    seenParentTransform_ = parentTf;
    syncedGeneration_ = rectGeneration;
    syncing_ = false;
}

void RectTransform::SyncHierarchy() const {
    Sync();
    // Descent stops at a child without a RectTransform; rectangles beneath such a child sync when
    // they are next asked.
    for (Transform* c : transform()->children())
        if (auto* rt = Find(c->gameObject())) rt->SyncHierarchy();
}

void RectTransform::ChildrenChanged() {
    ++shapeVersion_;
    // Only the rectangles below this one measured it; without children nobody's view is stale
    // (a child added later syncs afresh), and a new leaf shaped while a screen is being built
    // leaves every other rectangle's sync standing.
    if (transform()->children().empty()) return;
    ++rectGeneration;
    for (Transform* c : transform()->children())
        if (auto* rt = Find(c->gameObject())) rt->SyncHierarchy();
}

Rect RectTransform::rect() const {
    Sync();
    // Anchors 0 to 1 in a parent 200 wide with sizeDelta -20 give a width of 180, and pivot 0.5
    // then puts x at -90.
    Vec2 size = Mul(seenParentRect_.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    Vec2 pos = -Mul(size, pivot_);
    return {pos.x, pos.y, size.x, size.y};
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    Vec3 lp = transform()->localPosition();
    return Vec2(lp.x, lp.y) - AnchorReference(seenParentRect_, anchorMin_, anchorMax_, pivot_);
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vec2(1, 1) - pivot_); }

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    Vec2 ref = AnchorReference(seenParentRect_, anchorMin_, anchorMax_, pivot_);
    Vec3 lp = transform()->localPosition();
    Vec2 np = ref + v;
    if (np.x != lp.x || np.y != lp.y) transform()->SetLocalPosition({np.x, np.y, lp.z});
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Read before the anchors change, since it is derived from the local position and the current
    // anchors; setting it again afterwards moves the Transform to suit the new reference.
    Vec2 ap = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    SetAnchoredPosition(ap);
    ChildrenChanged();
}

void RectTransform::SetPivot(Vec2 v) {
    Vec2 ap = anchoredPosition();
    pivot_ = v;
    SetAnchoredPosition(ap);
    ChildrenChanged();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    if (v.x == sizeDelta_.x && v.y == sizeDelta_.y) return;
    sizeDelta_ = v;
    ChildrenChanged();
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 ap = anchoredPosition();
    Vec2 offset = v - (ap - Mul(sizeDelta_, pivot_));
    // With size 100, pivot 0.5 and position 0, moving the minimum from -50 to -30 gives offset 20,
    // size 80 and position 10, so the maximum stays at 50.
    sizeDelta_ = sizeDelta_ - offset;
    SetAnchoredPosition(ap + Mul(offset, Vec2(1, 1) - pivot_));
    ChildrenChanged();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 ap = anchoredPosition();
    Vec2 offset = v - (ap + Mul(sizeDelta_, Vec2(1, 1) - pivot_));
    sizeDelta_ = sizeDelta_ + offset;
    SetAnchoredPosition(ap + Mul(offset, pivot_));
    ChildrenChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Sync();
    Vec2 sd = sizeDelta_;
    // Only the part the anchors do not supply goes into sizeDelta: 150 wide over anchors spanning
    // half of a 200 wide parent leaves 50.
    if (axis == Axis::Horizontal)
        sd.x = size - seenParentRect_.width * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - seenParentRect_.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

void RectTransform::SetSize(Vec2 size) {
    Sync();
    Vec2 stretch = anchorMax_ - anchorMin_;
    SetSizeDelta({size.x - seenParentRect_.width * stretch.x, size.y - seenParentRect_.height * stretch.y});
}

void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
}

void RectTransform::SetLayout(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta, Vec2 anchoredPosition) {
    Sync();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    sizeDelta_ = sizeDelta;
    // The position follows from the final anchors and pivot alone, whatever came before.
    SetAnchoredPosition(anchoredPosition);
    ChildrenChanged();
}

void RectTransform::SetDrivenRect(Vec2 size, Vec2 position, float scale) {
    bool changed = false;
    // Coinciding anchors make sizeDelta the whole size. Comparing first matters because an
    // unconditional ChildrenChanged would raise the generation and resync everything below at each
    // call.
    if (sizeDelta_.x != size.x || sizeDelta_.y != size.y || pivot_.x != 0.5f || pivot_.y != 0.5f || anchorMin_.x != 0 ||
        anchorMin_.y != 0 || anchorMax_.x != 0 || anchorMax_.y != 0) {
        sizeDelta_ = size;
        pivot_ = {0.5f, 0.5f};
        anchorMin_ = anchorMax_ = {0, 0};
        changed = true;
    }
    Transform* t = transform();
    Vec3 p = t->position();
    if (p.x != position.x || p.y != position.y || p.z != 0) t->SetPosition({position.x, position.y, 0});
    Vec3 s = t->localScale();
    if (s.x != scale || s.y != scale || s.z != 1) t->SetLocalScale({scale, scale, 1});
    if (changed) ChildrenChanged();
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    // Must come before the matrix is read, because the sync inside rect() may move the Transform.
    Rect r = rect();
    const Matrix4& m = transform()->localToWorldMatrix();
    out[0] = m.MultiplyPoint({r.xMin(), r.yMin(), 0});
    out[1] = m.MultiplyPoint({r.xMin(), r.yMax(), 0});
    out[2] = m.MultiplyPoint({r.xMax(), r.yMax(), 0});
    out[3] = m.MultiplyPoint({r.xMax(), r.yMin(), 0});
}

Rect RectTransform::screenRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::fmin(x0, c[i].x);
        x1 = std::fmax(x1, c[i].x);
        y0 = std::fmin(y0, c[i].y);
        y1 = std::fmax(y1, c[i].y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

bool RectTransform::ContainsScreenPoint(Vec2 p) const {
    Vec3 c[4];
    GetWorldCorners(c);
    // Inside a convex quad means on the same side of all four edges, whichever way it winds.
    // A quad squashed to nothing (a popup at zero scale) contains no point.
    Vec2 q[4] = {{c[0].x, c[0].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y}, {c[3].x, c[3].y}};
    // The cross product of the diagonals is twice the quad's signed area.
    float area = Cross(q[2] - q[0], q[3] - q[1]);
    if (std::fabs(area) < 1e-6f) return false;
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        float s = Cross(q[(i + 1) & 3] - q[i], p - q[i]);
        // Points within the tolerance of an edge line count for neither side, so a tap on the
        // border is still a hit.
        if (s > 1e-4f)
            pos = true;
        else if (s < -1e-4f)
            neg = true;
    }
    return !(pos && neg);
}

}  // namespace engine
