// The text pass: world-space labels (TextMesh) as signed-distance glyph quads, those that stay
// on top after the depth test is off; and the glyph quads of interface labels.
#include "GlFontAtlas.h"
#include "GlRenderHelpers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace engine {

using namespace GlRender;

// Labels that respect depth go first, so the ones that stay on top are blended over them. The
// depth test is still off on return; a later pass that needs it must enable it.
void GlRenderer::DrawWorldTexts(Camera& cam, const Matrix4& vp) {
    DrawWorldText(cam, vp, false);
    glDisable(GL_DEPTH_TEST);
    DrawWorldText(cam, vp, true);
}

// Draws the labels of one kind by gathering their glyph quads in billboard_ and flushing them per
// font atlas. Blending is not set here, so it must already be on. Labels are drawn in list order,
// not sorted by distance.
void GlRenderer::DrawWorldText(Camera& cam, const Matrix4& vp, bool onTop) {
    bool begun = false;
    GlFontAtlas* batchAtlas = nullptr;
    Vec3 camPos = cam.transform()->position();
    for (TextMesh* tm : TextMesh::All()) {
        if (tm->alwaysOnTop != onTop || tm->text.empty() || tm->heldBack || !tm->isActiveAndEnabled() ||
            tm->destroyRequested())
            continue;
        if (!(cam.cullingMask & (1u << (tm->gameObject()->layer & 31)))) continue;
        GlFontAtlas* atlas = GlFontAtlas::For(tm->font.get());
        if (!atlas) continue;
        Transform* tr = tm->transform();
        Vec3 origin = tr->position();
        // Behind the camera or beyond the far plane: nothing to draw.
        float ahead = Vec3::Dot(origin - camPos, cam.transform()->forward());
        // Only the label's origin is tested, by its distance along the view direction, so a long
        // label vanishes as a whole once its origin leaves this range.
        if (ahead < cam.nearClipPlane * 0.5f || ahead > cam.farClipPlane) continue;
        Vec3 ax, ay;
        if (tm->billboard) {
            Vec3 s = tr->lossyScale();
            ax = cam.transform()->right() * s.x;
            ay = cam.transform()->up() * s.y;
        } else {
            const Matrix4& m = tr->localToWorldMatrix();
            // The first two matrix columns are the label's own x and y axes with scale included,
            // so the text lies in its object's plane.
            ax = {m(0, 0), m(1, 0), m(2, 0)};
            ay = {m(0, 1), m(1, 1), m(2, 1)};
        }
        // Program and uniforms are set once, at the first label that passes the tests and before
        // any flush needs them.
        if (!begun) {
            billboardShader_.Use();
            glUniformMatrix4fv(billboardShader_.Uniform("uViewProj"), 1, GL_FALSE, vp.m);
            glUniform1i(billboardShader_.Uniform("uTex"), 0);
            SetFogUniforms(billboardShader_, camPos);
            begun = true;
        }
        float em = tm->EmSize();
        int hAlign =
            tm->alignment == TextMesh::Alignment::Left ? 0 : (tm->alignment == TextMesh::Alignment::Center ? 1 : 2);
        // A box of zero size puts the anchor point on the label's origin: a middle centre anchor
        // spreads the block evenly around it. The alignment is passed separately, so lines can be
        // left-aligned in a centred block.
        const auto& placed =
            layout_.Layout(*atlas, tm->text, em, 0, 0, static_cast<int>(tm->anchor), tm->lineSpacing, false, hAlign);
        uint32_t col = Pack(tm->color);
        Rgba oc = tm->outlineColor;
        if (tm->outlineWidth <= 0) oc.a = 0;
        uint32_t rim = Pack(oc);
        // Turns the outline width into the distance value where the rim ends. With a spread of
        // 0.125 em, a width of 0.05 gives 0.5 - 0.05 / 0.25 = 0.3. The lower limit stays above 0,
        // because at 0 the shader would half cover even the empty parts of the quad. Without an
        // outline, 0.5 puts the rim on the glyph's own edge.
        float edge = oc.a > 0 ? std::clamp(0.5f - tm->outlineWidth / (2.0f * atlas->spreadEm()), 0.04f, 0.5f) : 0.5f;
        // Texts of one font share a draw; a change of font flushes what came before.
        if (atlas != batchAtlas) {
            // The waiting quads hold texture coordinates of the old atlas, so they must be drawn
            // with its texture before any new ones are added.
            if (batchAtlas) FlushBillboards(2, batchAtlas->Texture());
            batchAtlas = atlas;
        }
        for (const auto& pg : placed) {
            const auto& g = *pg.glyph;
            float x0 = pg.x + g.x0 * em, x1 = pg.x + g.x1 * em, y0 = pg.y + g.y0 * em, y1 = pg.y + g.y1 * em;
            auto P = [&](float x, float y) { return origin + ax * x + ay * y; };
            Vec3 a = P(x0, y0), b = P(x0, y1), c = P(x1, y1), d = P(x1, y0);
            billboard_.push_back({a.x, a.y, a.z, g.u0, g.v1, col, rim, edge});
            billboard_.push_back({b.x, b.y, b.z, g.u0, g.v0, col, rim, edge});
            billboard_.push_back({c.x, c.y, c.z, g.u1, g.v0, col, rim, edge});
            billboard_.push_back({d.x, d.y, d.z, g.u1, g.v1, col, rim, edge});
        }
        stats_.glyphs += static_cast<int>(placed.size());
    }
    if (batchAtlas) FlushBillboards(2, batchAtlas->Texture());
}

// An interface label: glyph positions are laid out in the quad's own pixels, then carried onto
// its corners, so rotated and scaled labels keep their letters in place.
void GlRenderer::AppendUiText(const UIDrawItem& item, Vec2 size, float mode) {
    GlFontAtlas* atlas = GlFontAtlas::For(item.font);
    const Vec3* c = item.corners;
    uint32_t color = Pack(item.color);
    const float zero[4] = {0, 0, 0, 0};
    Vec2 half = size * 0.5f;
    float px = item.fontPixelSize > 0 ? item.fontPixelSize : static_cast<float>(item.fontSize);
    // No alignment is passed, so the lines follow the anchor's column; wrapping uses the quad's
    // unscaled width.
    const auto& placed = layout_.Layout(*atlas, item.text, px, size.x, size.y, static_cast<int>(item.alignment),
                                        item.lineSpacing, item.wrap);
    // The steps for one layout unit along the quad's bottom and left edges. If a quad 100 units
    // wide has a bottom edge 200 long, ex has length 2 and x = 10 lands 20 from the corner. The
    // lower limit avoids dividing by zero for a collapsed quad.
    Vec3 ex = (c[3] - c[0]) / std::max(size.x, 1e-4f), ey = (c[1] - c[0]) / std::max(size.y, 1e-4f);
    for (const auto& pg : placed) {
        const auto& g = *pg.glyph;
        float x0 = pg.x + g.x0 * px, x1 = pg.x + g.x1 * px, y0 = pg.y + g.y0 * px, y1 = pg.y + g.y1 * px;
        Vec3 q[4] = {c[0] + ex * x0 + ey * y0, c[0] + ex * x0 + ey * y1, c[0] + ex * x1 + ey * y1,
                     c[0] + ex * x1 + ey * y0};
        AppendUiQuad(q, g.u0, g.v1, g.u1, g.v0, color, half, zero, mode, -1, 0, 1, {0, 0}, {0, 0});
    }
    stats_.glyphs += static_cast<int>(placed.size());
}

}  // namespace engine
