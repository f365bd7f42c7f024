#pragma once
// The bar at the top of the win and lose panels: shows the variant of the configured end-panel
// design (round, bar or without) and writes the outcome text ("LEVEL COMPLETED", "LEVEL
// FAILED", "BONUS LEVEL FAILED") into its texts and the outcome colour into the SetColor
// components below it, which then repaint so the bar reads in the outcome's colour.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shell/StandardAssets.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace ui_kit {
using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Text;
}  // namespace ui_kit

namespace ui_kit {

class LevelBarDesign : public Component {
public:
    StandardAssets::EndOutcome endOutcome = StandardAssets::EndOutcome::Win;
    Ref<GameObject> round;
    Ref<GameObject> bar;
    Ref<GameObject> without;
    std::vector<Ref<Text>> endBarText;

    void Start() override { Init(); }

private:
    void Init();
    void CheckOutcome();
    void SetText(const std::string& value);
    void SetColors(StandardAssets::UIColors color);
};

}  // namespace ui_kit
