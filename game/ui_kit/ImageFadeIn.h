#pragma once
// Fades a full-screen element in from transparent when it is enabled (fadeInSpeed alpha per
// second of real time). It sizes itself to twice the screen so it covers any aspect ratio.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

namespace ui_kit {
using engine::CanvasGroup;
using engine::Component;
using engine::Ref;
}  // namespace ui_kit

namespace ui_kit {

class ImageFadeIn : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void SetSize();
    Ref<CanvasGroup> canvasGroup;
    bool animationStart = false;
};

}  // namespace ui_kit
