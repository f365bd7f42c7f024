#include "StagePointTemplate.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/math/Rgba.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/UI.h"
#include "game/shell/StagePointScript.h"
#include "game/shell/Variants.h"
#include "game/ui_kit/AnimationPopup.h"
#include "game/ui_kit/Resources.h"

using engine::GameObject;
using engine::Prefab;
using engine::RectTransform;
using engine::Rgba;
using engine::RoundedImage;
using engine::UI;

using namespace StandardAssets;

namespace {
Prefab Make(const Variant& look) {
    return Prefab{std::string("StagePoint_") + look.name, [&look](GameObject& root) {
                      const float side = look.stagePointSize;
                      RectTransform::Require(&root)->SetSizeDelta({side, side});
                      RectTransform* point = UI::CreateRect("Point", root.transform());
                      point->SetSizeDelta({side, side});
                      auto* frame = point->gameObject()->AddComponent<RoundedImage>();
                      frame->color = Rgba(1, 1, 1, 0.9f);
                      frame->raycastTarget = false;
                      point->gameObject()->AddComponent<ui_kit::AnimationPopup>();
                      // The looks sit inside the frame: dark until lit, then the variant's accent.
                      auto look_ = [&](const char* name, Rgba color) {
                          RectTransform* rt = UI::CreateRect(name, point->transform());
                          rt->SetSizeDelta({side - 10.0f, side - 10.0f});
                          auto* img = rt->gameObject()->AddComponent<RoundedImage>();
                          img->color = color;
                          img->raycastTarget = false;
                          return rt->gameObject();
                      };
                      auto* script = point->gameObject()->AddComponent<StagePointScript>();
                      script->stageOFF = look_("Off", Rgba(0.15f, 0.17f, 0.24f, 0.85f));
                      script->stageON = look_("On", ui_kit::Resources::GetColors(look.accent)[2]);
                      script->stageON->SetActive(false);
                  }};
}
}  // namespace

const Prefab* StagePointTemplate::For(Version version) {
    static const std::vector<Prefab> templates = [] {
        std::vector<Prefab> made;
        for (const Variant& look : Variant::All()) made.push_back(Make(look));
        return made;
    }();
    const Variant* look = Variant::Find(version);
    return look ? &templates[look->Index()] : nullptr;
}
