/*
 * Measures a label and picks the size it is drawn at. One line counter does the layout arithmetic
 * for best fit, preferred sizes and line count alike. Best fit runs it once per candidate size, so
 * its result is kept together with the inputs it came from and reused while they match.
 */
#include "Text.h"

#include <algorithm>
#include <cmath>

#include "RectTransform.h"

namespace engine {

namespace {
// Lines the text takes at this size, wrapping greedily at word gaps when wrap is on (a word
// wider than the line breaks across lines, as the renderer does), and the widest line.
int CountLines(const Font* f, std::string_view text, float size, float width, bool wrap, float* widest) {
    const float space = Font::MeasureWidth(f, " ", size);
    // Absorbs float rounding, so a line that sums to a hair over the width still counts as
    // fitting.
    const float slack = 1e-3f;
    int lines = 0;
    float maxW = 0;
    size_t p = 0;
    while (true) {
        size_t nl = text.find('\n', p);
        std::string_view para = text.substr(p, nl == std::string_view::npos ? std::string_view::npos : nl - p);
        // Each paragraph takes a line even when empty: "" counts 1 and "a\n" counts 2.
        ++lines;
        if (!wrap || width <= 0) {
            maxW = std::max(maxW, Font::MeasureWidth(f, para, size));
        } else {
            float lineW = 0;
            bool empty = true;
            size_t q = 0;
            while (true) {
                size_t sp = para.find(' ', q);
                std::string_view word = para.substr(q, sp == std::string_view::npos ? std::string_view::npos : sp - q);
                float ww = Font::MeasureWidth(f, word, size);
                if (empty) {
                    lineW = ww;
                    empty = false;
                } else if (lineW + space + ww > width + slack) {
                    // The word opens a new line, and the space before it is counted on neither
                    // line.
                    maxW = std::max(maxW, lineW);
                    ++lines;
                    lineW = ww;
                } else {
                    lineW += space + ww;
                }
                // Cuts an overlong word at full widths: 250 in a width of 100 leaves 150, then 50,
                // so it takes three lines. The remainder stays in lineW, where the next word may
                // join it. The loop ends because width is positive in this branch.
                while (lineW > width + slack) {
                    ++lines;
                    lineW -= width;
                    maxW = width;
                }
                if (sp == std::string_view::npos) break;
                q = sp + 1;
            }
            maxW = std::max(maxW, lineW);
        }
        if (nl == std::string_view::npos) break;
        p = nl + 1;
    }
    if (widest) *widest = maxW;
    return lines;
}

float BlockHeight(const Font* f, float size, int lines, float spacing) {
    if (lines <= 0) return 0;
    float lh = Font::LineHeight(f, size);
    // The first line has its plain height and spacing scales the rest: height 20, 3 lines and
    // spacing 1.5 give 20 + 20 * 1.5 * 2 = 80.
    return lh + lh * spacing * static_cast<float>(lines - 1);
}
}  // namespace

bool Text::Fits(float size, float width, float height) const {
    float widest = 0;
    bool wrap = horizontalOverflow == HorizontalWrap::Wrap;
    int lines = CountLines(font.get(), text, size, width, wrap, &widest);
    // Wrapped lines already stay within a positive width, so this mostly rejects overflowing text
    // that is too wide.
    if (widest > width + 1e-3f) return false;
    return BlockHeight(font.get(), size, lines, lineSpacing) <= height + 1e-3f;
}

int Text::FittedFontSize() const {
    if (!bestFit) return fontSize;
    RectTransform* rt = rectTransform();
    if (!rt) return fontSize;
    Vec2 sz = rt->rect().size();
    bool wrap = horizontalOverflow == HorizontalWrap::Wrap;
    // A negative cachedSize_ marks the cache as unfilled. fontSize is not compared, since the
    // search below does not depend on it.
    if (cachedSize_ >= 0 && cachedW_ == sz.x && cachedH_ == sz.y && cachedFont_ == font.get() &&
        cachedMin_ == minFontSize && cachedMax_ == maxFontSize && cachedSpacing_ == lineSpacing &&
        cachedWrap_ == wrap && cachedText_ == text)
        return cachedResult_;
    // Swapped limits are put in order. When no size fits, the result stays at the lower one.
    int lo = std::min(minFontSize, maxFontSize), hi = std::max(minFontSize, maxFontSize);
    int best = lo;
    // Fitting only gets harder as the size grows, so a binary search finds the largest fit.
    int a = lo, b = hi;
    // With limits 10 and 40 and 22 the largest fit, mid runs 25, 17, 21, 23, 22 and best ends at
    // 22.
    while (a <= b) {
        int mid = a + (b - a) / 2;
        if (Fits(static_cast<float>(mid), sz.x, sz.y)) {
            best = mid;
            a = mid + 1;
        } else {
            b = mid - 1;
        }
    }
    cachedText_ = text;
    cachedFont_ = font.get();
    cachedW_ = sz.x;
    cachedH_ = sz.y;
    cachedMin_ = minFontSize;
    cachedMax_ = maxFontSize;
    cachedSpacing_ = lineSpacing;
    cachedWrap_ = wrap;
    cachedSize_ = fontSize;
    cachedResult_ = best;
    return best;
}

float Text::preferredWidth() const {
    float widest = 0;
    CountLines(font.get(), text, static_cast<float>(fontSize), 0, false, &widest);
    return widest;
}

float Text::preferredHeight() const {
    return BlockHeight(font.get(), static_cast<float>(fontSize), LineCount(static_cast<float>(fontSize)), lineSpacing);
}

int Text::LineCount(float size) const {
    RectTransform* rt = rectTransform();
    // Without a RectTransform the width is 0, which makes CountLines skip wrapping and count one
    // line per paragraph.
    float w = rt ? rt->rect().width : 0;
    return CountLines(font.get(), text, size, w, horizontalOverflow == HorizontalWrap::Wrap, nullptr);
}

}  // namespace engine
