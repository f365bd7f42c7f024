/*
 * Builds a camera and a canvas, then stacks plain text paragraphs from the top down: a title, an
 * explanation and the problems in the order given. It uses the engine's own UI calls and default
 * font, with none of the kit's widgets, resources or variants. An empty list leaves just the title
 * and the explanation.
 */
#include "RefusedLevelsScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rgba.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

using engine::Camera;
using engine::Canvas;
using engine::Font;
using engine::GameObject;
using engine::RectTransform;
using engine::Rgba;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::UI;

namespace {
// `top` is the distance from the screen's top edge to the paragraph's upper side, while the
// rectangle is placed by its centre: top 80 and height 70 give y = -115. The width of -80 is
// relative to the stretched anchors and leaves 40 units on each side.
Text* Paragraph(Transform* parent, const std::string& name, const std::string& text, float top, float height, int size,
                Rgba color) {
    RectTransform* rt = UI::CreateRect(name, parent, {0, 1}, {1, 1}, {0, -top - height * 0.5f}, {-80, height});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = text;
    t->font = Font::Default();
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAnchor::UpperLeft;
    t->horizontalOverflow = Text::HorizontalWrap::Wrap;
    return t;
}
}  // namespace

void RefusedLevelsScreen::Build(const std::vector<std::string>& problems) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = Rgba(0.08f, 0.08f, 0.1f, 1.0f);

    Canvas* canvas = UI::CreateCanvas("RefusedLevelsCanvas", 0);
    Transform* t = canvas->transform();
    Paragraph(t, "Title", "The game cannot start", 80, 70, 48, Rgba(1.0f, 0.85f, 0.3f, 1.0f));
    Paragraph(t, "Explanation",
              "A level file was refused. Fix the file named below (see assets/levels/README.md) and start again.", 170,
              110, 28, Rgba::white());
    float top = 310;
    // A screen holds a dozen problems; the rest are on standard error.
    size_t shown = 0;
    for (const std::string& p : problems) {
        // Twelve paragraphs take the tops 310 to 1146, and the closing line goes at 1222. Exactly
        // twelve problems never get here; fifteen end with "3 more".
        if (shown == 12) {
            Paragraph(t, "More", "... and " + std::to_string(problems.size() - shown) + " more (see the terminal)", top,
                      50, 26, Rgba::white());
            break;
        }
        Paragraph(t, "Problem" + std::to_string(shown), p, top, 70, 26, Rgba(1.0f, 0.55f, 0.5f, 1.0f));
        top += 76;
        ++shown;
    }
}
