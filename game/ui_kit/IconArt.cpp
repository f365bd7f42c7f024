/*
 * Draws the icons and a pointing hand from formulas instead of image files. Each glyph is a signed
 * distance built from simple shapes joined with Union and carved with Cut, and the painters turn
 * that distance into antialiased pixels. Set and Hand cache sprites in the shared state, whose
 * textures are painted through callbacks, while Draw paints a new texture at once. Coordinates run
 * from 0 to 1 with y upward, so a glyph has the same proportions at any texture size.
 */
#include "IconArt.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Rgba.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

using engine::Rgba;
using engine::Sprite;
using engine::Texture2D;

namespace ui_kit {

using StandardAssets::UIIcon;

namespace {
// Serves both as a point in the unit square and as a vector between two points.
struct P {
    float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, float s) { return {a.x * s, a.y * s}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

// Signed distances in the unit square, negative inside.
float Circle(P p, P c, float r) { return Len(p - c) - r; }
// Here r is the radius of the stroke's middle line and w is half its thickness: r = 0.15 with w =
// 0.045 fills radii 0.105 to 0.195.
float Ring(P p, P c, float r, float w) { return std::fabs(Len(p - c) - r) - w; }
// Finds the nearest point on the segment, with h clamped to its ends, then measures from there.
// The ends must differ, or the division is by zero.
float Capsule(P p, P a, P b, float r) {
    P pa = p - a, ba = b - a;
    float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Len(pa - ba * h) - r;
}
// The rounding lies within the half extents, so a larger r softens the corners without enlarging
// the box. Keep r no greater than the smaller half extent.
float Box(P p, P c, P half, float r) {
    P q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    P outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// Any simple polygon, corners in order.
template <size_t N>
float Polygon(P p, const P (&v)[N]) {
    // Holds the smallest squared distance to an edge, so that one square root at the end is
    // enough.
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        P e = v[j] - v[i], w = p - v[i];
        P b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        d = std::min(d, Dot(b, b));
        // Flips the sign for each edge that a horizontal line from the point crosses on one side,
        // so an odd number of crossings means inside. Handling both edge directions makes the
        // winding of the corners irrelevant. The mixed >= and < keep a corner shared by two edges
        // from being counted twice.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// An arc of a ring around c: half-aperture `half` (radians) either side of the direction
// `axis` (radians), thickness w, with round ends.
float Arc(P p, P c, float r, float w, float axis, float half) {
    P q = p - c;
    // Rotate so the arc's axis points up.
    float rot = 3.14159265f * 0.5f - axis;
    float cs = std::cos(rot), sn = std::sin(rot);
    P t{q.x * cs - q.y * sn, q.x * sn + q.y * cs};
    // The arc is now symmetric about the vertical, so folding x leaves a single end to test.
    t.x = std::fabs(t.x);
    P sc{std::sin(half), std::cos(half)};
    // Beyond the aperture the nearest point is the arc's end at sc * r; within it, the nearest
    // point lies on the circle.
    float d = (sc.y * t.x > sc.x * t.y) ? Len(t - sc * r) : std::fabs(Len(t) - r);
    return d - w;
}
float Union(float a, float b) { return std::min(a, b); }
// Keeps what is in a but not in b. The result has the right sign, though away from the outline it
// can be smaller than the true distance.
float Cut(float a, float b) { return std::max(a, -b); }

float Lock(P p) {
    float body = Box(p, {0.5f, 0.36f}, {0.27f, 0.2f}, 0.06f);
    // The second term discards the ring below y = 0.58. The two capsules continue it as straight
    // legs at x = 0.5 ± 0.15, down to 0.5 and so into the body, whose top is at 0.56.
    float shackle = std::max(Ring(p, {0.5f, 0.58f}, 0.15f, 0.045f), 0.58f - p.y);
    shackle = Union(shackle, Capsule(p, {0.35f, 0.5f}, {0.35f, 0.58f}, 0.045f));
    shackle = Union(shackle, Capsule(p, {0.65f, 0.5f}, {0.65f, 0.58f}, 0.045f));
    float hole = Union(Circle(p, {0.5f, 0.4f}, 0.05f), Capsule(p, {0.5f, 0.4f}, {0.5f, 0.29f}, 0.025f));
    return Cut(Union(body, shackle), hole);
}
float Ad(P p) {
    float screen = Box(p, {0.5f, 0.5f}, {0.38f, 0.27f}, 0.08f);
    const P play[3] = {{0.42f, 0.35f}, {0.66f, 0.5f}, {0.42f, 0.65f}};
    // Subtracting a constant from a distance grows the shape and rounds its corners, so the play
    // mark is cut slightly larger than its triangle.
    return Cut(screen, Polygon(p, play) - 0.01f);
}
float Shop(P p) {
    const P basket[4] = {{0.24f, 0.66f}, {0.86f, 0.66f}, {0.77f, 0.38f}, {0.32f, 0.38f}};
    float d = Polygon(p, basket) - 0.015f;
    d = Union(d, Capsule(p, {0.08f, 0.76f}, {0.2f, 0.76f}, 0.04f));
    d = Union(d, Capsule(p, {0.2f, 0.76f}, {0.31f, 0.32f}, 0.04f));
    d = Union(d, Capsule(p, {0.31f, 0.32f}, {0.78f, 0.32f}, 0.035f));
    d = Union(d, Circle(p, {0.36f, 0.18f}, 0.07f));
    return Union(d, Circle(p, {0.72f, 0.18f}, 0.07f));
}
float Gear(P p) {
    P c{0.5f, 0.5f};
    float d = Circle(p, c, 0.27f);
    P q = p - c;
    // Rotates the point back by each multiple of 45 degrees and tests it against one tooth on the
    // positive x axis. That tooth starts at 0.21, inside the disc of radius 0.27, so no gap shows
    // at its root.
    for (int k = 0; k < 8; ++k) {
        float a = k * 3.14159265f / 4.0f;
        float cs = std::cos(-a), sn = std::sin(-a);
        P t{q.x * cs - q.y * sn, q.x * sn + q.y * cs};
        d = Union(d, Box(t, {0.31f, 0.0f}, {0.1f, 0.075f}, 0.025f));
    }
    return Cut(d, Circle(p, c, 0.11f));
}
float Haptic(P p) {
    float phone = Box(p, {0.5f, 0.5f}, {0.16f, 0.3f}, 0.06f);
    phone = Cut(phone, Box(p, {0.5f, 0.53f}, {0.1f, 0.2f}, 0.02f));
    float waves = Capsule(p, {0.24f, 0.38f}, {0.24f, 0.62f}, 0.035f);
    waves = Union(waves, Capsule(p, {0.12f, 0.44f}, {0.12f, 0.56f}, 0.035f));
    waves = Union(waves, Capsule(p, {0.76f, 0.38f}, {0.76f, 0.62f}, 0.035f));
    waves = Union(waves, Capsule(p, {0.88f, 0.44f}, {0.88f, 0.56f}, 0.035f));
    return Union(phone, waves);
}
float Sound(P p) {
    const P speaker[6] = {{0.14f, 0.38f}, {0.3f, 0.38f}, {0.48f, 0.2f}, {0.48f, 0.8f}, {0.3f, 0.62f}, {0.14f, 0.62f}};
    float d = Polygon(p, speaker) - 0.02f;
    // Both sound waves face right (axis 0) and share the centre (0.5, 0.5); the first spans about
    // 49 degrees to either side.
    d = Union(d, Arc(p, {0.5f, 0.5f}, 0.15f, 0.04f, 0.0f, 0.85f));
    return Union(d, Arc(p, {0.5f, 0.5f}, 0.3f, 0.04f, 0.0f, 0.8f));
}
float Back(P p) {
    float d = Capsule(p, {0.25f, 0.5f}, {0.78f, 0.5f}, 0.06f);
    d = Union(d, Capsule(p, {0.25f, 0.5f}, {0.48f, 0.74f}, 0.06f));
    return Union(d, Capsule(p, {0.25f, 0.5f}, {0.48f, 0.26f}, 0.06f));
}
float Restart(P p) {
    // A ring open at the top right, with the arrowhead on the top end pointing clockwise.
    float d =
        Arc(p, {0.5f, 0.47f}, 0.27f, 0.055f, 60.0f * 3.14159265f / 180.0f + 3.14159265f, 150.0f * 3.14159265f / 180.0f);
    // The arc is centred on 240 degrees and reaches 150 either way, from 90 round to 390, leaving
    // 30 to 90 open. Its upper end lies at (0.5, 0.47 + 0.27), which is why the arrowhead is
    // centred on y = 0.74. Move the two together.
    const P head[3] = {{0.46f, 0.88f}, {0.66f, 0.74f}, {0.46f, 0.6f}};
    return Union(d, Polygon(p, head) - 0.01f);
}
float Alert(P p) {
    const P tri[3] = {{0.5f, 0.84f}, {0.88f, 0.18f}, {0.12f, 0.18f}};
    float d = Polygon(p, tri) - 0.04f;
    float mark = Union(Capsule(p, {0.5f, 0.61f}, {0.5f, 0.42f}, 0.045f), Circle(p, {0.5f, 0.29f}, 0.05f));
    return Cut(d, mark);
}
float Cross(P p) {
    return Union(Capsule(p, {0.24f, 0.24f}, {0.76f, 0.76f}, 0.075f),
                 Capsule(p, {0.24f, 0.76f}, {0.76f, 0.24f}, 0.075f));
}

// Supplies the second half of the sprite name. The fallback matches the glyph that Distance draws
// for an unlisted icon.
const char* Name(UIIcon icon) {
    switch (icon) {
        case UIIcon::Lock:
            return "lock";
        case UIIcon::Ad:
            return "ad";
        case UIIcon::Shop:
            return "shop";
        case UIIcon::Settings:
            return "settings";
        case UIIcon::Sound:
            return "sound";
        case UIIcon::Haptic:
            return "haptic";
        case UIIcon::Back:
            return "back";
        case UIIcon::Restart:
            return "restart";
        case UIIcon::Alert:
            return "alert";
        case UIIcon::x:
            return "x";
    }
    return "ad";
}
// Supplies the sprite name's prefix in Set and has no effect on the drawing.
const char* StyleName(IconArt::Style s) {
    switch (s) {
        case IconArt::Style::Solid:
            return "drovik";
        case IconArt::Style::Bold:
            return "selmar";
        case IconArt::Style::Line:
            return "quinto";
    }
    return "selmar";
}
}  // namespace

// The result is in units of the glyph's width, negative inside; callers multiply by the texture
// size to get pixels.
float IconArt::Distance(UIIcon icon, float x, float y) {
    P p{x, y};
    switch (icon) {
        case UIIcon::Lock:
            return Lock(p);
        case UIIcon::Shop:
            return Shop(p);
        case UIIcon::Settings:
            return Gear(p);
        case UIIcon::Sound:
            return Sound(p);
        case UIIcon::Haptic:
            return Haptic(p);
        case UIIcon::Back:
            return Back(p);
        case UIIcon::Restart:
            return Restart(p);
        case UIIcon::Alert:
            return Alert(p);
        case UIIcon::x:
            return Cross(p);
        case UIIcon::Ad:
        default:
            return Ad(p);
    }
}

namespace {
// The width serves for both axes, so the texture must be square.
void Paint(Texture2D& tex, UIIcon icon, IconArt::Style style) {
    const int size = tex.width();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres, which keeps the glyph centred at every size.
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            float d = IconArt::Distance(icon, u, v);
            // Bold thickens every stroke and rounds every corner; Line keeps only the contour.
            if (style == IconArt::Style::Bold)
                d -= 0.025f;
            else if (style == IconArt::Style::Line)
                d = std::fabs(d) - 0.022f;
            // Spreads the edge over one pixel: ink is 0.5 on the outline, 1 from half a pixel
            // inside and 0 from half a pixel outside.
            float ink = std::clamp(0.5f - d * size, 0.0f, 1.0f);
            if (style != IconArt::Style::Bold) {
                // The colour stays white even where ink is 0, so bilinear filtering brings no dark
                // fringe into the edge.
                tex.SetPixel(x, y, Rgba(1.0f, 1.0f, 1.0f, ink));
                continue;
            }
            // The bold set stands on a soft dark drop below the glyph, baked in so it survives
            // the image tint.
            float drop =
                std::clamp(0.5f - (IconArt::Distance(icon, u, v + 0.045f) - 0.025f) * size * 0.5f, 0.0f, 1.0f) * 0.4f;
            // Composites the white glyph over the black drop. The drop samples the glyph slightly
            // higher up, which shifts its shadow down, and halving the slope makes its edge two
            // pixels wide.
            float a = ink + drop * (1.0f - ink);
            // Dividing by the alpha stores straight, not premultiplied, colour: ink 0.5 over drop
            // 0.4 gives a = 0.7 and white of about 0.71. The test avoids 0/0 on empty pixels.
            float white = a > 0.0f ? ink / a : 1.0f;
            tex.SetPixel(x, y, Rgba(white, white, white, a));
        }
}
}  // namespace

// Nothing is cached here, so every call paints a new texture.
std::shared_ptr<Texture2D> IconArt::Draw(UIIcon icon, Style style, int size) {
    auto tex = Texture2D::Create(size, size);
    tex->filterMode = Texture2D::Filter::Bilinear;
    tex->wrapMode = Texture2D::Wrap::Clamp;
    Paint(*tex, icon, style);
    tex->Apply();
    return tex;
}

float IconArt::HandDistance(float x, float y) {
    P p{x, y};
    // The index finger points up; three folded fingers and the thumb close the fist below it.
    float d = Capsule(p, {0.44f, 0.52f}, {0.44f, 0.88f}, 0.075f);
    d = std::min(d, Box(p, {0.52f, 0.33f}, {0.2f, 0.2f}, 0.1f));
    for (int i = 0; i < 3; ++i) {
        // The fingers stand at x = 0.55, 0.65 and 0.75, each top 0.02 lower than the one before.
        // Their radius of 0.062 exceeds half the spacing, so they merge into one fist.
        float fx = 0.55f + 0.1f * static_cast<float>(i);
        d = std::min(d, Capsule(p, {fx, 0.5f - 0.02f * i}, {fx, 0.42f}, 0.062f));
    }
    d = std::min(d, Capsule(p, {0.32f, 0.42f}, {0.24f, 0.55f}, 0.065f));
    // The cuff.
    d = std::min(d, Box(p, {0.53f, 0.09f}, {0.16f, 0.07f}, 0.03f));
    return d;
}

std::shared_ptr<Sprite> IconArt::Hand() {
    // Later calls share the first sprite.
    if (state.hand) return state.hand;
    state.hand = [] {
        constexpr int size = 128;
        // Painted when first shown: a headless run never shows it.
        auto tex = Texture2D::CreatePainted(size, size, [](Texture2D& t) {
            const Rgba rim{0.08f, 0.10f, 0.20f, 1.0f};
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    float d = HandDistance((x + 0.5f) / size, (y + 0.5f) / size);
                    float ink = std::clamp(0.5f - d * size, 0.0f, 1.0f);
                    // The same outline grown by 0.03, which at 128 pixels is a rim just under 4
                    // pixels wide.
                    float edge = std::clamp(0.5f - (d - 0.03f) * size, 0.0f, 1.0f);
                    // White hand inside a dark rim: over pale sky the rim carries the shape.
                    Rgba c = Rgba::Lerp(rim, Rgba::white(), ink);
                    // Alpha follows the grown outline while ink only blends the colour, so the rim
                    // stays opaque where the white ends.
                    c.a = edge;
                    t.SetPixel(x, y, c);
                }
        });
        tex->filterMode = Texture2D::Filter::Bilinear;
        tex->wrapMode = Texture2D::Wrap::Clamp;
        return Sprite::Create("Hand", tex);
    }();
    return state.hand;
}

// Builds all ten sprites of a style on the first request and returns a reference into the shared
// state, so later calls give the same sprites. The style's value indexes both arrays and must stay
// within them.
const Resources::Icons& IconArt::Set(Style style) {
    int i = static_cast<int>(style);
    if (!state.built[i]) {
        // Each picture is painted when first shown: a variant shows one of the three sets, and
        // a headless run none.
        auto make = [style](UIIcon icon) {
            constexpr int size = 64;
            // Icon and style are captured by value because the callback can run after make has
            // returned.
            auto tex = Texture2D::CreatePainted(size, size, [icon, style](Texture2D& t) { Paint(t, icon, style); });
            tex->filterMode = Texture2D::Filter::Bilinear;
            tex->wrapMode = Texture2D::Wrap::Clamp;
            // Bold with Shop, for example, is named "selmar/shop".
            return Sprite::Create(std::string(StyleName(style)) + "/" + Name(icon), tex);
        };
        Resources::Icons& s = state.sets[i];
        s.ad = make(UIIcon::Ad);
        s.shop = make(UIIcon::Shop);
        s.lock = make(UIIcon::Lock);
        s.settings = make(UIIcon::Settings);
        s.haptic = make(UIIcon::Haptic);
        s.sound = make(UIIcon::Sound);
        s.back = make(UIIcon::Back);
        s.restart = make(UIIcon::Restart);
        s.alert = make(UIIcon::Alert);
        s.x = make(UIIcon::x);
        // Set last, so a set interrupted by an exception is built again on the next call.
        state.built[i] = true;
    }
    return state.sets[i];
}

}  // namespace ui_kit
