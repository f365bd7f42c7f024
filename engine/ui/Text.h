#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Font.h"
#include "Graphic.h"

namespace engine {

/// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

/// A label. Sizes are in reference units of its canvas. With bestFit the size shrinks from
/// maxFontSize toward minFontSize until the text fits its rectangle (measured with the font's
/// metric model). A missing font uses Font::Default() for drawing and the default metrics for
/// layout. Owned by its object.
class Text : public Graphic {
public:
    Text() { kind_ = Kind::Text; }
    enum class HorizontalWrap { Wrap, Overflow };
    enum class VerticalWrap { Truncate, Overflow };

    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Multiplies the distance between lines.
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int minFontSize = 10;
    int maxFontSize = 40;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow = VerticalWrap::Truncate;

    /// The size the text is drawn at: fontSize, or the best-fit size. Cached until the text,
    /// font, sizes or rectangle change.
    int FittedFontSize() const;
    /// Width of the longest line and height of all lines at fontSize without wrapping.
    float preferredWidth() const;
    float preferredHeight() const;
    /// Number of lines the text takes at this size in its rectangle's width (wrapping on).
    int LineCount(float size) const;

private:
    bool Fits(float size, float width, float height) const;
    mutable std::string cachedText_;
    mutable const Font* cachedFont_ = nullptr;
    mutable float cachedW_ = -1, cachedH_ = -1, cachedSpacing_ = -1;
    mutable int cachedMin_ = -1, cachedMax_ = -1, cachedSize_ = -1;
    mutable bool cachedWrap_ = false;
    mutable int cachedResult_ = 0;
};

}  // namespace engine
