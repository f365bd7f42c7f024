#include "WinMultiplierText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "game/track/EndPlatte.h"

using engine::Ref;
using engine::Text;
using engine::TextMesh;

void WinMultiplierText::OnEnable() {
    Text* t = text.get();
    if (!t) return;
    std::string label;
    if (EndPlatte* landed = EndPlatte::platte.get())
        for (const Ref<TextMesh>& m : landed->txt)
            if (TextMesh* mesh = m.get(); mesh && !mesh->text.empty()) {
                label = mesh->text;
                break;
            }
    t->text = label;
    t->SetEnabled(!label.empty());
}
