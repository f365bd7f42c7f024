/*
 * Flattens the live canvases into a list of entries, then turns the entries into draw items.
 * Rebuild walks the root canvases depth first, parents before children, carrying group alpha,
 * input flags and clip down the branch. Collect rebuilds, then AppendItems describes, places and
 * measures an entry in that order, since measuring needs the placed corners. Raycast reads the
 * same list backwards, so it answers from the last Rebuild and prefers what was listed later.
 */
#include "UIRenderList.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "CanvasGroup.h"
#include "Graphic.h"
#include "Image.h"
#include "Mask.h"
#include "RawImage.h"
#include "RectMask2D.h"
#include "RectTransform.h"
#include "RoundedImage.h"
#include "Shadow.h"
#include "Text.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
// One shared list, cleared and refilled by Rebuild. The pointer Raycast returns points into it, so
// it must not be kept past the next Rebuild.
std::vector<UIRenderList::Entry>& entries() {
    static std::vector<UIRenderList::Entry> e;
    return e;
}

struct Inherited {
    float alpha = 1.0f;
    bool blocks = true;
    bool interactable = true;
    bool clipped = false;
    Rect clip;
};

// The state is passed by value, so what a group or mask changes here reaches the descendants but
// not the siblings. An object without a usable RectTransform adds no entry, yet its children are
// still visited with the state it was given.
void Visit(GameObject* go, Canvas* canvas, Inherited st) {
    if (!go->activeInHierarchy() || go->destroyRequested()) return;
    RectTransform* rt = RectTransform::Find(go);
    if (rt && !rt->destroyRequested()) {
        const RectTransform::Parts& p = rt->parts();
        // A switched-off canvas hides its whole branch.
        if (p.canvas && p.canvas != canvas && !p.canvas->enabled()) return;
        if (CanvasGroup* cg = p.group; cg && cg->enabled() && !cg->destroyRequested()) {
            float a = Mathf::Clamp01(cg->alpha);
            // Nested groups multiply: 0.5 inside 0.5 gives 0.25. A group that ignores its parents
            // starts again from its own values, so it stays at 0.5, but the inherited clip still
            // applies.
            if (cg->ignoreParentGroups) {
                st.alpha = a;
                st.blocks = cg->blocksRaycasts;
                st.interactable = cg->interactable;
            } else {
                st.alpha *= a;
                st.blocks = st.blocks && cg->blocksRaycasts;
                st.interactable = st.interactable && cg->interactable;
            }
        }
        bool mask = p.mask && p.mask->enabled() && !p.mask->destroyRequested();
        bool rectMask = p.rectMask && p.rectMask->enabled() && !p.rectMask->destroyRequested();
        rt->Sync();
        Graphic* graphic = p.graphic;
        if (graphic && graphic->enabled() && !graphic->destroyRequested()) {
            UIRenderList::Entry e;
            e.graphic = graphic;
            e.rect = rt;
            e.canvas = canvas;
            e.groupAlpha = st.alpha;
            e.blocksRaycasts = st.blocks;
            e.interactable = st.interactable;
            // A mask that hides its graphic still gets an entry: AppendItems skips it, while
            // Raycast can hit it.
            e.visible = !(mask && !p.mask->showMaskGraphic);
            e.clipped = st.clipped;
            e.clip = st.clip;
            e.worldSpace = canvas->renderMode == Canvas::RenderMode::WorldSpace;
            e.sortingOrder = canvas->sortingOrder;
            entries().push_back(e);
        }
        // The entry took its clip before this step, so a mask's own graphic is cut only by masks
        // above it. Nested masks intersect: x from 0 to 100 and from 50 to 200 leaves 50 to 100. A
        // rotated mask clips to its bounding box.
        if (mask || rectMask) {
            Rect r = rt->screenRect();
            st.clip = st.clipped ? Rect::Intersect(st.clip, r) : r;
            st.clipped = true;
        }
    }
    for (Transform* child : go->transform()->children()) Visit(child->gameObject(), canvas, st);
}

Vec3 Offset(Vec3 p, Vec3 d) { return {p.x + d.x, p.y + d.y, p.z + d.z}; }

// What every item of an entry shares: the graphic, where it sorts, its clip and its colour
// with the group alpha applied.
UIDrawItem BaseItem(const UIRenderList::Entry& e) {
    Graphic* g = e.graphic;
    UIDrawItem item;
    item.graphic = g;
    item.worldSpace = e.worldSpace;
    item.sortingOrder = e.sortingOrder;
    item.clipped = e.clipped;
    item.clip = e.clip;
    Rgba col = g->color * g->tint;
    col.a *= e.groupAlpha;
    item.color = col;
    return item;
}

void DescribeText(const Text& text, UIDrawItem& item) {
    item.kind = UIDrawKind::Text;
    item.text = text.text;
    item.font = text.font ? text.font.get() : Font::Default().get();
    // Still in reference units, with best fit applied; MeasurePlaced derives the pixel size from
    // it.
    item.fontSize = text.FittedFontSize();
    item.fontStyle = text.fontStyle;
    item.alignment = text.alignment;
    item.lineSpacing = text.lineSpacing;
    item.wrap = text.horizontalOverflow == Text::HorizontalWrap::Wrap;
}

void DescribeRawImage(const RawImage& raw, UIDrawItem& item) {
    item.kind = UIDrawKind::RawImage;
    item.texture = raw.texture.get();
    item.uv = raw.uvRect;
}

// Corner radii in reference units, top-left first and clockwise; zero unless rounded.
void CornerRadii(const Image& image, Graphic::Kind kind, float radii[4]) {
    for (int i = 0; i < 4; ++i) radii[i] = 0;
    if (kind != Graphic::Kind::RoundedImage) return;
    RoundedImage::Corners c = static_cast<const RoundedImage&>(image).EffectiveRadii();
    radii[0] = c.topLeft;
    radii[1] = c.topRight;
    radii[2] = c.bottomRight;
    radii[3] = c.bottomLeft;
}

// The largest rect of the sprite's aspect centred in r.
Rect FitAspect(Rect r, float aspect) {
    Vec2 c = r.center();
    // A 200 x 100 rect with aspect 1 is too wide, so it keeps height 100, becomes 100 wide and
    // starts 50 left of the centre. Otherwise the width stays and the height shrinks. Height and
    // aspect must be above zero, which the callers check.
    if (r.width / r.height > aspect) return {c.x - r.height * aspect * 0.5f, r.y, r.height * aspect, r.height};
    return {r.x, c.y - r.width / aspect * 0.5f, r.width, r.width / aspect};
}

// An image's kind (filled, rounded or plain), radii and sprite; a sprite that keeps its aspect
// narrows r.
void DescribeImage(const Image& image, Graphic::Kind kind, UIDrawItem& item, Rect& r) {
    float radii[4];
    CornerRadii(image, kind, radii);
    bool rounded = radii[0] > 0 || radii[1] > 0 || radii[2] > 0 || radii[3] > 0;
    // Filled takes precedence over rounded as the kind, but the radii are copied in both cases, so
    // a filled image keeps its round corners.
    if (image.type == Image::Type::Filled) {
        item.kind = UIDrawKind::FilledImage;
        item.fillMethod = static_cast<int>(image.fillMethod);
        item.fillOrigin = image.fillOrigin;
        item.fillAmount = image.fillAmount();
        item.fillClockwise = image.fillClockwise;
    } else {
        item.kind = rounded ? UIDrawKind::RoundedRect : UIDrawKind::Rect;
    }
    for (int i = 0; i < 4; ++i) item.radii[i] = radii[i];  // reference units until measured
    if (const Sprite* s = image.sprite.get()) {
        item.sprite = s;
        item.texture = s->texture.get();
        item.uv = s->uv();
        item.iconId = s->iconId;
        // Narrowing r changes the placed quad and its shadows; Raycast still tests the element's
        // full rectangle.
        if (image.preserveAspect && s->nativeSize.x > 0 && s->nativeSize.y > 0)
            r = FitAspect(r, s->nativeSize.x / s->nativeSize.y);
    }
}

// What the graphic draws, by its kind. False when there is nothing to draw (an empty text).
bool DescribeGraphic(Graphic& g, UIDrawItem& item, Rect& r) {
    // The casts below rely on the kind tag set by the constructors, so a class must not carry the
    // tag of a type it doesn't derive from.
    switch (Graphic::Kind kind = g.graphicKind()) {
        case Graphic::Kind::Text: {
            auto& text = static_cast<Text&>(g);
            if (text.text.empty()) return false;
            DescribeText(text, item);
            return true;
        }
        case Graphic::Kind::RawImage:
            DescribeRawImage(static_cast<RawImage&>(g), item);
            return true;
        case Graphic::Kind::Image:
        case Graphic::Kind::RoundedImage:
            DescribeImage(static_cast<Image&>(g), kind, item, r);
            return true;
        // Other kinds keep the item's default kind, a plain coloured quad.
        default:
            return true;
    }
}

// The rect's corners in the world, moved by a local offset (a shadow's), and their bounds.
void Place(UIDrawItem& item, const Matrix4& m, const Rect& r, Vec2 localOffset) {
    // The offset goes through the matrix as a vector, because the corners already carry the
    // translation.
    Vec3 d = m.MultiplyVector({localOffset.x, localOffset.y, 0});
    item.corners[0] = Offset(m.MultiplyPoint({r.xMin(), r.yMin(), 0}), d);
    item.corners[1] = Offset(m.MultiplyPoint({r.xMin(), r.yMax(), 0}), d);
    item.corners[2] = Offset(m.MultiplyPoint({r.xMax(), r.yMax(), 0}), d);
    item.corners[3] = Offset(m.MultiplyPoint({r.xMax(), r.yMin(), 0}), d);
    // Under rotation a different corner can be the outermost one on each side, so all four are
    // compared.
    float x0 = item.corners[0].x, x1 = x0, y0 = item.corners[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::fmin(x0, item.corners[i].x);
        x1 = std::fmax(x1, item.corners[i].x);
        y0 = std::fmin(y0, item.corners[i].y);
        y1 = std::fmax(y1, item.corners[i].y);
    }
    item.rect = Rect::MinMax(x0, y0, x1, y1);
}

// Size, rotation and scale of the placed quad, and the radii and font size turned from
// reference units into pixels along the quad's own axes. False when scaled to nothing.
bool MeasurePlaced(UIDrawItem& item, const Graphic& g, const Rect& r) {
    Vec3 bottom = item.corners[3] - item.corners[0], left = item.corners[1] - item.corners[0];
    item.size = {std::sqrt(bottom.x * bottom.x + bottom.y * bottom.y), std::sqrt(left.x * left.x + left.y * left.y)};
    item.rotation = std::atan2(bottom.y, bottom.x) * Mathf::Rad2Deg;
    Vec3 lossy = g.transform()->lossyScale();
    item.scale = {lossy.x, lossy.y};
    // Returning false here drops the shadows along with the graphic.
    if (item.size.x <= 0 || item.size.y <= 0) return false;
    // The smaller axis scale keeps corners circular under uneven scaling. A 100 x 50 rect drawn at
    // 200 x 50 has ppu 1 and maxRadius 25, so a radius of 40 ends as 25.
    float ppu = std::fmin(item.size.x / r.width, item.size.y / r.height);
    float maxRadius = 0.5f * std::fmin(item.size.x, item.size.y);
    for (float& rad : item.radii) rad = std::fmin(rad * ppu, maxRadius);
    // Letters follow the vertical scale alone: size 14 in a rect 50 high, drawn 100 pixels high,
    // becomes 28.
    if (item.kind == UIDrawKind::Text)
        item.fontPixelSize = static_cast<float>(item.fontSize) * (item.size.y / r.height);
    return true;
}

// One copy of the item per shadow copy, in the shadow's colour and offset.
void AppendShadowCopies(const UIRenderList::Entry& e, const UIDrawItem& item, const Matrix4& m, const Rect& r,
                        std::vector<UIDrawItem>& out) {
    const Graphic& g = *e.graphic;
    for (Shadow* sh : e.rect->parts().shadows) {
        if (!sh->enabled() || sh->destroyRequested()) continue;
        Rgba sc = sh->effectColor;
        // Group alpha counts even when useGraphicAlpha is off. With effect, graphic and group
        // alpha at 0.5 and tint alpha at 1, the copy gets 0.125, or 0.25 without the graphic's
        // alpha.
        sc.a *= (sh->useGraphicAlpha ? g.color.a * g.tint.a : 1.0f) * e.groupAlpha;
        if (sc.a <= 0) continue;
        for (int k = 0; k < sh->CopyCount(); ++k) {
            // The item is already measured, and an offset only shifts the quad, so the copy needs
            // new corners and bounds but keeps its size, radii and font size.
            UIDrawItem copy = item;
            copy.shadow = true;
            copy.color = sc;
            Place(copy, m, r, sh->CopyOffset(k));
            out.push_back(copy);
        }
    }
}
}  // namespace

void UIRenderList::Rebuild() {
    auto& e = entries();
    e.clear();
    for (Canvas* c : Canvas::RootCanvasesInOrder()) {
        // The root rectangle is updated before the walk because the rectangles below derive their
        // size and position from it.
        c->UpdateRootRect();
        Visit(c->gameObject(), c, Inherited{});
    }
}

const std::vector<UIRenderList::Entry>& UIRenderList::Entries() { return entries(); }

void UIRenderList::Collect(std::vector<UIDrawItem>& out) {
    out.clear();
    Rebuild();
    for (const Entry& e : entries()) AppendItems(e, out);
}

void UIRenderList::AppendItems(const Entry& e, std::vector<UIDrawItem>& out) {
    if (!e.visible || !e.graphic || !e.rect) return;
    Rect r = e.rect->rect();
    // Stopping at empty rects also keeps the later divisions by width and height away from zero.
    if (r.width <= 0 || r.height <= 0) return;

    UIDrawItem item = BaseItem(e);
    if (!DescribeGraphic(*e.graphic, item, r)) return;
    const Matrix4& m = e.graphic->transform()->localToWorldMatrix();
    Place(item, m, r, {0, 0});
    if (!MeasurePlaced(item, *e.graphic, r)) return;
    // Shadow copies first, so the graphic covers them.
    AppendShadowCopies(e, item, m, r, out);
    // Tested after the shadows, so a fully transparent graphic can still cast one when
    // useGraphicAlpha is off.
    if (item.color.a > 0) out.push_back(item);
}

const UIRenderList::Entry* UIRenderList::Raycast(Vec2 p) {
    const auto& e = entries();
    // The decrement sits in the test so the unsigned index can reach 0 without wrapping: three
    // entries give 2, 1, 0, and an empty list gives none.
    for (size_t i = e.size(); i-- > 0;) {
        const Entry& en = e[i];
        // World-space corners are in world units, so a screen point can't be compared with them.
        if (en.worldSpace || !en.blocksRaycasts) continue;
        Graphic* g = en.graphic;
        // These are read from the live graphic, since it may have been switched off after the
        // entry was made.
        if (!g->raycastTarget || !g->isActiveAndEnabled() || g->destroyRequested()) continue;
        if (en.clipped && !en.clip.Contains(p)) continue;
        if (en.rect->ContainsScreenPoint(p)) return &en;
    }
    return nullptr;
}

}  // namespace engine
