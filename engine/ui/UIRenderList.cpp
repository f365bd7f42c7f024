#include "UIRenderList.h"

#include <algorithm>
#include <cmath>

#include "../core/GameObject.h"
#include "../math/Mathf.h"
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

namespace engine {

namespace {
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

void Visit(GameObject* go, Canvas* canvas, Inherited st) {
    if (!go->activeInHierarchy() || go->destroyRequested()) return;
    RectTransform* rt = RectTransform::Find(go);
    if (rt && !rt->destroyRequested()) {
        const RectTransform::Parts& p = rt->parts();
        // A switched-off canvas hides its whole branch.
        if (p.canvas && p.canvas != canvas && !p.canvas->enabled()) return;
        if (CanvasGroup* cg = p.group; cg && cg->enabled() && !cg->destroyRequested()) {
            float a = Mathf::Clamp01(cg->alpha);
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
            e.visible = !(mask && !p.mask->showMaskGraphic);
            e.clipped = st.clipped;
            e.clip = st.clip;
            e.worldSpace = canvas->renderMode == Canvas::RenderMode::WorldSpace;
            e.sortingOrder = canvas->sortingOrder;
            entries().push_back(e);
        }
        if (mask || rectMask) {
            Rect r = rt->screenRect();
            st.clip = st.clipped ? Rect::Intersect(st.clip, r) : r;
            st.clipped = true;
        }
    }
    for (Transform* child : go->transform()->children()) Visit(child->gameObject(), canvas, st);
}

Vec3 Offset(Vec3 p, Vec3 d) { return {p.x + d.x, p.y + d.y, p.z + d.z}; }
}  // namespace

void UIRenderList::Rebuild() {
    auto& e = entries();
    e.clear();
    for (Canvas* c : Canvas::RootCanvasesInOrder()) {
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
    Graphic* g = e.graphic;
    RectTransform* rt = e.rect;
    if (!e.visible || !g || !rt) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;

    UIDrawItem item;
    item.graphic = g;
    item.worldSpace = e.worldSpace;
    item.sortingOrder = e.sortingOrder;
    item.clipped = e.clipped;
    item.clip = e.clip;
    Rgba col = g->color * g->tint;
    col.a *= e.groupAlpha;
    item.color = col;

    Graphic::Kind kind = g->graphicKind();
    auto* text = kind == Graphic::Kind::Text ? static_cast<Text*>(g) : nullptr;
    auto* raw = kind == Graphic::Kind::RawImage ? static_cast<RawImage*>(g) : nullptr;
    auto* image =
        kind == Graphic::Kind::Image || kind == Graphic::Kind::RoundedImage ? static_cast<Image*>(g) : nullptr;
    if (text) {
        if (text->text.empty()) return;
        item.kind = UIDrawKind::Text;
        item.text = text->text;
        item.font = text->font ? text->font.get() : Font::Default().get();
        item.fontSize = text->FittedFontSize();
        item.fontStyle = text->fontStyle;
        item.alignment = text->alignment;
        item.lineSpacing = text->lineSpacing;
        item.wrap = text->horizontalOverflow == Text::HorizontalWrap::Wrap;
    } else if (raw) {
        item.kind = UIDrawKind::RawImage;
        item.texture = raw->texture.get();
        item.uv = raw->uvRect;
    } else if (image) {
        float radii[4] = {0, 0, 0, 0};
        if (kind == Graphic::Kind::RoundedImage) {
            RoundedImage::Corners c = static_cast<RoundedImage*>(image)->EffectiveRadii();
            radii[0] = c.topLeft;
            radii[1] = c.topRight;
            radii[2] = c.bottomRight;
            radii[3] = c.bottomLeft;
        }
        bool rounded = radii[0] > 0 || radii[1] > 0 || radii[2] > 0 || radii[3] > 0;
        if (image->type == Image::Type::Filled) {
            item.kind = UIDrawKind::FilledImage;
            item.fillMethod = static_cast<int>(image->fillMethod);
            item.fillOrigin = image->fillOrigin;
            item.fillAmount = image->fillAmount();
            item.fillClockwise = image->fillClockwise;
        } else {
            item.kind = rounded ? UIDrawKind::RoundedRect : UIDrawKind::Rect;
        }
        for (int i = 0; i < 4; ++i) item.radii[i] = radii[i];  // reference units for now
        if (const Sprite* s = image->sprite.get()) {
            item.sprite = s;
            item.texture = s->texture.get();
            item.uv = s->uv();
            item.iconId = s->iconId;
            if (image->preserveAspect && s->nativeSize.x > 0 && s->nativeSize.y > 0) {
                float aspect = s->nativeSize.x / s->nativeSize.y;
                Vec2 c = r.center();
                if (r.width / r.height > aspect)
                    r = {c.x - r.height * aspect * 0.5f, r.y, r.height * aspect, r.height};
                else
                    r = {r.x, c.y - r.width / aspect * 0.5f, r.width, r.width / aspect};
            }
        }
    }

    const Matrix4& m = g->transform()->localToWorldMatrix();
    auto place = [&](UIDrawItem& it, Vec2 localOffset) {
        Vec3 d = m.MultiplyVector({localOffset.x, localOffset.y, 0});
        it.corners[0] = Offset(m.MultiplyPoint({r.xMin(), r.yMin(), 0}), d);
        it.corners[1] = Offset(m.MultiplyPoint({r.xMin(), r.yMax(), 0}), d);
        it.corners[2] = Offset(m.MultiplyPoint({r.xMax(), r.yMax(), 0}), d);
        it.corners[3] = Offset(m.MultiplyPoint({r.xMax(), r.yMin(), 0}), d);
        float x0 = it.corners[0].x, x1 = x0, y0 = it.corners[0].y, y1 = y0;
        for (int i = 1; i < 4; ++i) {
            x0 = std::fmin(x0, it.corners[i].x);
            x1 = std::fmax(x1, it.corners[i].x);
            y0 = std::fmin(y0, it.corners[i].y);
            y1 = std::fmax(y1, it.corners[i].y);
        }
        it.rect = Rect::MinMax(x0, y0, x1, y1);
    };
    place(item, {0, 0});
    Vec3 bottom = item.corners[3] - item.corners[0], left = item.corners[1] - item.corners[0];
    item.size = {std::sqrt(bottom.x * bottom.x + bottom.y * bottom.y), std::sqrt(left.x * left.x + left.y * left.y)};
    item.rotation = std::atan2(bottom.y, bottom.x) * Mathf::Rad2Deg;
    Vec3 lossy = g->transform()->lossyScale();
    item.scale = {lossy.x, lossy.y};
    if (item.size.x <= 0 || item.size.y <= 0) return;  // scaled to nothing
    // Reference units to pixels along the quad's own axes.
    float ppu = std::fmin(item.size.x / r.width, item.size.y / r.height);
    float maxRadius = 0.5f * std::fmin(item.size.x, item.size.y);
    for (float& rad : item.radii) rad = std::fmin(rad * ppu, maxRadius);
    if (item.kind == UIDrawKind::Text)
        item.fontPixelSize = static_cast<float>(item.fontSize) * (item.size.y / r.height);

    // Shadow copies first, so the graphic covers them.
    for (Shadow* sh : rt->parts().shadows) {
        if (!sh->enabled() || sh->destroyRequested()) continue;
        Rgba sc = sh->effectColor;
        sc.a *= (sh->useGraphicAlpha ? g->color.a * g->tint.a : 1.0f) * e.groupAlpha;
        if (sc.a <= 0) continue;
        for (int k = 0; k < sh->CopyCount(); ++k) {
            UIDrawItem copy = item;
            copy.shadow = true;
            copy.color = sc;
            place(copy, sh->CopyOffset(k));
            out.push_back(copy);
        }
    }
    if (col.a > 0) out.push_back(item);
}

const UIRenderList::Entry* UIRenderList::Raycast(Vec2 p) {
    const auto& e = entries();
    for (size_t i = e.size(); i-- > 0;) {
        const Entry& en = e[i];
        if (en.worldSpace || !en.blocksRaycasts) continue;
        Graphic* g = en.graphic;
        if (!g->raycastTarget || !g->isActiveAndEnabled() || g->destroyRequested()) continue;
        if (en.clipped && !en.clip.Contains(p)) continue;
        if (en.rect->ContainsScreenPoint(p)) return &en;
    }
    return nullptr;
}

}  // namespace engine
