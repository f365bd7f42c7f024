// The interface pass: every canvas item of the frame in order, batched by texture, space and
// clip, in one blended draw per batch with signed-distance rounded corners.
#include "GlFontAtlas.h"
#include "GlRenderHelpers.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace engine {

using namespace GlRender;

// Corners run bottom-left, top-left, top-right, bottom-right, the order in which the indices from
// EnsureQuadIndices form triangles 0-1-2 and 0-2-3. Only position, uv and local coordinates differ
// between the four vertices; the rest is repeated on each.
void GlRenderer::AppendUiQuad(const Vec3 q[4], float u0, float v0, float u1, float v1, uint32_t color, Vec2 half,
                              const float radii[4], float mode, float radial, float start, float dir, Vec2 lmin,
                              Vec2 lmax) {
    const float us[4] = {u0, u0, u1, u1}, vs[4] = {v0, v1, v1, v0};
    const float lx[4] = {lmin.x, lmin.x, lmax.x, lmax.x}, ly[4] = {lmin.y, lmax.y, lmax.y, lmin.y};
    for (int i = 0; i < 4; ++i)
        ui_.push_back({q[i].x, q[i].y, q[i].z, us[i], vs[i], color, lx[i], ly[i], half.x, half.y, radii[0], radii[1],
                       radii[2], radii[3], mode, radial, start, dir});
}

// Turns one canvas item into quads at the end of ui_ and counts them in the newest batch. Only
// that batch is compared, since merging into an earlier one would change the blending order:
// textures A, B, A make three batches.
void GlRenderer::AppendUiItem(const UIDrawItem& item) {
    GLuint tex = whiteTex_;
    float mode = 0;
    if (item.kind == UIDrawKind::Text) {
        GlFontAtlas* atlas = GlFontAtlas::For(item.font);
        if (!atlas || item.text.empty()) return;
        // The glyphs a text sees for the first time are made before the texture is taken, so
        // they go up with it this frame rather than showing a frame late as blanks.
        atlas->Measure(item.text);
        tex = atlas->Texture();
        // The bold mode is for fonts without bold shapes of their own; a null font counts as one
        // of these.
        bool bold = (item.fontStyle == FontStyle::Bold || item.fontStyle == FontStyle::BoldAndItalic) &&
                    !(item.font && item.font->bold);
        mode = bold ? 3 : 2;
    } else if (item.texture) {
        tex = TextureFor(item.texture);
        mode = 1;
    }
    // A new batch whenever the texture, the space or the clip changes.
    bool ws = item.worldSpace;
    if (uiBatches_.empty() || uiBatches_.back().texture != tex || uiBatches_.back().worldSpace != ws ||
        uiBatches_.back().clipped != item.clipped ||
        (item.clipped &&
         (uiBatches_.back().clip[0] != item.clip.x || uiBatches_.back().clip[1] != item.clip.y ||
          uiBatches_.back().clip[2] != item.clip.width || uiBatches_.back().clip[3] != item.clip.height))) {
        // Batches count in quads, four vertices each: with 40 vertices stored, the new batch
        // starts at quad 10.
        int first = static_cast<int>(ui_.size() / 4);
        uiBatches_.push_back(
            {tex, ws, item.clipped, {item.clip.x, item.clip.y, item.clip.width, item.clip.height}, first, 0});
    }
    size_t before = ui_.size();
    // An item without a positive size is measured from its corners: 0 to 3 is the width, 0 to 1
    // the height.
    Vec2 size = item.size;
    if (size.x <= 0 || size.y <= 0)
        size = {(item.corners[3] - item.corners[0]).magnitude(), (item.corners[1] - item.corners[0]).magnitude()};
    if (item.kind == UIDrawKind::Text)
        AppendUiText(item, size, mode);
    else
        AppendUiImage(item, size, mode);
    // Taken from the growth of ui_, so an item that appended nothing adds zero.
    uiBatches_.back().count += static_cast<int>((ui_.size() - before) / 4);
}

// An image quad, cut to its filled part for horizontal and vertical fills; a radial fill is
// left to the shader.
void GlRenderer::AppendUiImage(const UIDrawItem& item, Vec2 size, float mode) {
    const Vec3* c = item.corners;
    uint32_t color = Pack(item.color);
    Vec2 half = size * 0.5f;
    float u0 = item.uv.x, v0 = item.uv.y, u1 = item.uv.x + item.uv.width, v1 = item.uv.y + item.uv.height;
    Vec3 q[4] = {c[0], c[1], c[2], c[3]};
    // Local coordinates are centred on the item. A cut moves lmin or lmax but leaves half alone,
    // so the corner radii still refer to the whole item.
    Vec2 lmin = -half, lmax = half;
    float radial = -1, start = 0, dir = 1;
    if (item.kind == UIDrawKind::FilledImage) {
        float f = std::clamp(item.fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) return;
        if (item.fillMethod == 0 || item.fillMethod == 1) {
            bool horizontal = item.fillMethod == 0;
            bool fromStart = item.fillOrigin == 0;  // left or bottom
            // Cut the quad (and its uv and local coordinates) to the filled part.
            auto lerp3 = [](Vec3 a, Vec3 b, float t) { return a + (b - a) * t; };
            // Filling a 200 wide item to 0.25 from the left moves the right corners in, scales u1
            // to a quarter of the range and sets lmax.x to -100 + 50 = -50. From the right, lmin.x
            // becomes 100 - 50 = 50.
            if (horizontal) {
                if (fromStart) {
                    q[2] = lerp3(c[1], c[2], f);
                    q[3] = lerp3(c[0], c[3], f);
                    u1 = u0 + (u1 - u0) * f;
                    lmax.x = -half.x + size.x * f;
                } else {
                    q[0] = lerp3(c[3], c[0], f);
                    q[1] = lerp3(c[2], c[1], f);
                    u0 = u1 - (u1 - u0) * f;
                    lmin.x = half.x - size.x * f;
                }
            } else {
                if (fromStart) {
                    q[1] = lerp3(c[0], c[1], f);
                    q[2] = lerp3(c[3], c[2], f);
                    v1 = v0 + (v1 - v0) * f;
                    lmax.y = -half.y + size.y * f;
                } else {
                    q[0] = lerp3(c[1], c[0], f);
                    q[3] = lerp3(c[2], c[3], f);
                    v0 = v1 - (v1 - v0) * f;
                    lmin.y = half.y - size.y * f;
                }
            }
        } else if (f < 1.0f) {
            // A full radial fill skips this, keeps radial at -1 and is drawn as a plain image.
            radial = f;
            static const float starts[4] = {-Mathf::PI * 0.5f, 0.0f, Mathf::PI * 0.5f, Mathf::PI};
            start = starts[std::clamp(item.fillOrigin, 0, 3)];
            dir = item.fillClockwise ? 1.0f : -1.0f;
        }
    }
    AppendUiQuad(q, u0, v0, u1, v1, color, half, item.radii, mode, radial, start, dir, lmin, lmax);
}

// Runs after all cameras have drawn and before FinishFrame. Vertices and batches are rebuilt from
// nothing each frame, then uploaded once and drawn in item order.
void GlRenderer::DrawInterface(int w, int h) {
    Canvas::CollectDrawItems(uiItems_);
    stats_.uiItems = static_cast<int>(uiItems_.size());
    ui_.clear();
    uiBatches_.clear();
    for (const UIDrawItem& item : uiItems_) AppendUiItem(item);
    if (ui_.empty()) return;
    // Must come before uiVao_ is bound, because growing the index buffer leaves no vertex array
    // bound.
    EnsureQuadIndices(ui_.size() / 4);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glViewport(0, 0, w, h);
    // Without a depth test, the order of the items alone decides what lies on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that an opaque target stays opaque: 0.5 over 1 gives 0.5
    // + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    uiShader_.Use();
    glUniform1i(uiShader_.Uniform("uTex"), 0);
    Matrix4 screen = Matrix4::Ortho(0, static_cast<float>(w), 0, static_cast<float>(h), -1000, 1000);
    Camera* cam = Camera::main();
    // Without a main camera, world-space items fall back to the screen projection.
    Matrix4 world = cam ? cam->viewProjectionMatrix() : screen;
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_.size() * sizeof(UiVertex)), ui_.data(), GL_STREAM_DRAW);
    GLint proj = uiShader_.Uniform("uProj");
    // Matches neither space, so the first batch drawn sets the projection.
    int currentSpace = -1;
    for (const UiBatch& b : uiBatches_) {
        if (b.count == 0) continue;
        if (currentSpace != (b.worldSpace ? 1 : 0)) {
            currentSpace = b.worldSpace ? 1 : 0;
            glUniformMatrix4fv(proj, 1, GL_FALSE, b.worldSpace ? world.m : screen.m);
        }
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(b.clip[0])), static_cast<GLint>(std::floor(b.clip[1])),
                      static_cast<GLsizei>(std::ceil(b.clip[2])), static_cast<GLsizei>(std::ceil(b.clip[3])));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        // The offset is in bytes, six 4-byte indices per quad: a batch starting at quad 10 begins
        // at byte 240.
        glDrawElements(GL_TRIANGLES, b.count * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(b.first) * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += b.count * 2;
    }
    // The scissor test would also cut the blit in FinishFrame, so the last batch's clip must not
    // stay on.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace engine
