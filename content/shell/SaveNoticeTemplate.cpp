#include "SaveNoticeTemplate.h"

#include "ShellLook.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rgba.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/shell/SaveNotice.h"
#include "game/ui_kit/WidgetTemplate.h"

using engine::Canvas;
using engine::CanvasGroup;
using engine::GameObject;
using engine::RectTransform;
using engine::Rgba;
using engine::RoundedImage;
using engine::UI;

namespace {
// Above the fade (1000), so it reads through a scene change; below the alert dialog.
constexpr int kNoticeSortingOrder = 1100;
}  // namespace

SaveNotice* SaveNoticeTemplate::Build() {
    Canvas* canvas = UI::CreateCanvas("SaveNoticeCanvas", kNoticeSortingOrder);
    // Just under the level caption of every variant (0.86 to 0.92), where it hides nothing the
    // player needs for the few seconds it stays.
    RectTransform* plate =
        ShellLook::Anchored("SaveNoticePlate", canvas->transform(), {0.5f, 0.805f}, {0, 0}, {600, 72});
    auto* image = plate->gameObject()->AddComponent<RoundedImage>();
    image->color = Rgba(0.08f, 0.09f, 0.13f, 0.88f);
    image->SetRadius(28.0f);
    // A notice, not a button: taps go through to whatever lies below.
    image->raycastTarget = false;
    auto* group = plate->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    ui_kit::WidgetTemplate::Label(plate->transform(), "SaveNoticeText", SaveNotice::kText, {0, 0}, {560, 56}, 28);

    // The fields are in place before the notice wakes, as an editor would have left them.
    GameObject* holder = canvas->gameObject();
    holder->SetActive(false);
    auto* notice = holder->AddComponent<SaveNotice>();
    notice->panel = plate->gameObject();
    notice->group = group;
    holder->SetActive(true);
    return notice;
}
