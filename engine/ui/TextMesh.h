#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Rgba.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace engine {

/// Text in the world (health numbers over the character, labels on gates and platforms),
/// drawn in the object's xy plane facing -z like a Quad, or turned to the camera with
/// billboard. One em is characterSize * fontSize / 10 world units tall, so fontSize 10 and
/// characterSize 1 make letters about one unit high. Owned by its object; the font is shared.
class TextMesh : public Component {
public:
    enum class Alignment { Left, Center, Right };

    std::string text;
    /// Null uses Font::Default().
    std::shared_ptr<Font> font;
    int fontSize = 10;
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    /// Which point of the text block sits at the object's origin.
    TextAnchor anchor = TextAnchor::MiddleCenter;
    /// How lines of different widths line up.
    Alignment alignment = Alignment::Center;
    Rgba color = Rgba::white();
    /// A dark rim around the letters so they read over any background; alpha 0 for none.
    Rgba outlineColor{0.0f, 0.0f, 0.0f, 0.6f};
    /// Rim width in ems.
    float outlineWidth = 0.08f;
    /// Turns the text to face the camera every frame it is drawn.
    bool billboard = false;
    /// Drawn after the world, over everything (numbers that must never hide behind geometry).
    bool alwaysOnTop = false;
    /// Left out of this frame's drawing because a label that matters more covers the same
    /// place on screen (set each frame by whatever spaces the labels; nothing else reads it).
    bool heldBack = false;

    /// World units of one em.
    float EmSize() const { return characterSize * static_cast<float>(fontSize) / 10.0f; }
    /// Width and height of the text block in world units (the font's metrics), unscaled.
    float Width() const;
    float Height() const;
    int LineCount() const;

    /// Every TextMesh alive.
    static const std::vector<TextMesh*>& All();
    TextMesh();
    ~TextMesh() override;
};

}  // namespace engine
