#pragma once
#include <vector>

#include "Rect.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Canvas;
class CanvasGroup;
class CanvasScaler;
class Graphic;
class Mask;
class RectMask2D;
class Shadow;
class Transform;

/// The layout rectangle of an interface element, next to its Transform. Anchors (fractions of
/// the parent rectangle), pivot (fraction of the own rectangle) and sizeDelta describe the size;
/// the Transform's local position holds where the pivot sits, so code that moves an element
/// with its Transform (popups, trackers) and code that sets anchoredPosition move the same
/// thing. Under a screen-space canvas a Transform position is in screen pixels, bottom left
/// origin. Owned by its GameObject; one per object.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    /// Where the pivot sits relative to the anchors' reference point, in parent units.
    Vec2 anchoredPosition() const;
    /// Lower-left and upper-right corners relative to the anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    /// The rectangle in local units, relative to the pivot (x, y may be negative).
    Rect rect() const;
    /// Shorthand for rect().size().
    Vec2 size() const { return rect().size(); }

    // Setters keep anchoredPosition (anchors and pivot) or the other edge (offsets), as editors do.
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    /// Makes the rectangle this wide or tall, whatever the anchors stretch.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Both axes at once.
    void SetSize(Vec2 size);
    /// Anchors spread over the whole parent with zero offsets: the element fills its parent.
    void Stretch();
    /// All of the layout at once: what SetAnchors, SetPivot, SetSizeDelta and then
    /// SetAnchoredPosition would leave, for one pass over the rectangles instead of four.
    void SetLayout(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta, Vec2 anchoredPosition);

    /// The four corners in world space, in the order bottom-left, top-left, top-right,
    /// bottom-right. Under a screen-space canvas world space is screen pixels.
    void GetWorldCorners(Vec3 out[4]) const;
    /// The screen-pixel bounding box of the world corners (rotation and scale included).
    Rect screenRect() const;
    /// True when the screen point lies on the element's (possibly rotated) rectangle.
    bool ContainsScreenPoint(Vec2 p) const;

    /// Brings this rectangle (and the rectangles above it) up to date with parents whose size
    /// changed, keeping anchoredPosition. The layout pass and every getter call it.
    void Sync() const;
    /// Sync for this element and every rectangle below it.
    void SyncHierarchy() const;

    void Awake() override { Sync(); }

    /// The interface parts on this object, kept here by the parts themselves (from their
    /// Awake to their OnDestroy) so the per-frame layout walk needs no type searches. The first
    /// of each kind counts; every Shadow counts.
    struct Parts {
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        Mask* mask = nullptr;
        RectMask2D* rectMask = nullptr;
        Canvas* canvas = nullptr;
        CanvasScaler* scaler = nullptr;
        std::vector<Shadow*> shadows;
    };
    const Parts& parts() const { return parts_; }
    Parts& mutableParts() { return parts_; }
    /// The RectTransform of go, added when missing (the parts call this at their Awake).
    static RectTransform* Require(GameObject* go);
    /// Clears a part's registration on go's RectTransform, if it is the registered one.
    template <class T>
    static void Forget(GameObject* go, T* part, T* Parts::*slot) {
        if (auto* rt = Find(go))
            if (rt->parts_.*slot == part) rt->parts_.*slot = nullptr;
    }
    static RectTransform* Find(GameObject* go);

    // Engine bookkeeping: a root canvas drives its own rectangle from the screen.
    void SetDrivenByCanvas(Canvas* c) { drivingCanvas_ = c; }
    Canvas* drivingCanvas() const { return drivingCanvas_; }
    void SetDrivenRect(Vec2 size, Vec2 position, float scale);
    /// Bumped whenever this rectangle's anchors, pivot or size delta change.
    uint64_t shapeVersion() const { return shapeVersion_; }

private:
    RectTransform* parentRect() const;
    Rect ParentRectNow() const;
    static Vec2 AnchorReference(const Rect& parent, Vec2 aMin, Vec2 aMax, Vec2 pivot);
    void ChildrenChanged();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    Canvas* drivingCanvas_ = nullptr;
    uint64_t shapeVersion_ = 0;
    Parts parts_;
    // The parent rectangle seen at the last sync, and whose it was.
    mutable Rect seenParentRect_;
    mutable ObjectHandle seenParent_;
    mutable const Transform* seenParentTransform_ = nullptr;
    mutable uint64_t syncedGeneration_ = 0;
    mutable bool synced_ = false;
    mutable bool syncing_ = false;
};

}  // namespace engine
