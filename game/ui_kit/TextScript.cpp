/*
 * Start only finds the text and adds the shadow; font, case and style change when AdjustText is
 * called.
 */
#include "TextScript.h"

#include <cctype>

#include "Resources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/shell/Config.h"

using engine::FontStyle;
using engine::Text;

namespace ui_kit {

void TextScript::Init(bool withShadow) {
    text = gameObject()->GetComponent<Text>();
    if (withShadow) Resources::SetShadow(gameObject(), textShadow);
}

void TextScript::AdjustText() {
    Text* t = gameObject()->GetComponent<Text>();
    if (!t) return;
    text = t;
    t->font = Resources::GetFont();
    // Works byte by byte; the unsigned char cast matters because toupper is undefined for negative
    // values other than EOF.
    for (char& ch : t->text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    t->fontStyle = Config::DesignSettings::uiFont == StandardAssets::UIFont::Sans ? FontStyle::Bold : FontStyle::Normal;
}

}  // namespace ui_kit
