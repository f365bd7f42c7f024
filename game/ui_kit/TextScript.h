#pragma once
// Gives a text its configured drop shadow before its first frame. AdjustText applies the
// configured font, upper case and the Sans bold style; templates call it when they build a
// text, the way an editor would have prepared it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shell/StandardAssets.h"

namespace engine {
class Text;
}  // namespace engine

namespace ui_kit {
using engine::Component;
using engine::Ref;
using engine::Text;
}  // namespace ui_kit

namespace ui_kit {

class TextScript : public Component {
public:
    /// Written by the button builder (None) before the text starts.
    StandardAssets::UIShadow textShadow = StandardAssets::UIShadow::ShadowEnabled;

    void Start() override { Init(true); }
    /// Font from Resources, text in upper case, bold for Sans.
    void AdjustText();

private:
    void Init(bool withShadow);
    Ref<Text> text;
};

}  // namespace ui_kit
