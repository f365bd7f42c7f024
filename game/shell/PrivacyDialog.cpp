#include "PrivacyDialog.h"

#include <algorithm>
#include <cmath>

#include "Config.h"
#include "LoadScript.h"
#include "SA.h"
#include "Values.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec2.h"
#include "engine/ui/AlertDialog.h"
#include "engine/ui/Font.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui_kit/Resources.h"

using engine::AlertDialog;
using engine::Application;
using engine::Component;
using engine::Font;
using engine::FontStyle;
using engine::GameObject;
using engine::Log;
using engine::Rect;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::Vec2;

namespace {
// The box's height in its canvas's units: the title, two lines of message and the buttons,
// without the platform dialog's empty space.
constexpr float kBoxHeight = 320.0f;

// Keeps the box in the gap between the loading screen's title and its "LOADING" word, covering
// neither: placed each frame, as those words are laid out only once their canvas is.
class DialogPlacement : public Component {
public:
    void LateUpdate() override {
        RectTransform* box = nullptr;
        for (RectTransform* rt : gameObject()->GetComponentsInChildren<RectTransform>(true))
            if (rt->gameObject()->name == "Box") box = rt;
        GameObject* title = GameObject::Find("GameTitle");
        GameObject* loading = GameObject::Find("LoadingText");
        auto* titleRect = title ? title->GetComponent<RectTransform>() : nullptr;
        auto* loadingRect = loading ? loading->GetComponent<RectTransform>() : nullptr;
        if (!box || !titleRect || !loadingRect || !title->activeInHierarchy()) return;
        // Screen pixels, y up: the gap runs from the top of "LOADING" to the bottom of the
        // title's line.
        const Rect above = titleRect->screenRect(), below = loadingRect->screenRect(), now = box->screenRect();
        const float gapBottom = below.y + below.height, gapTop = above.y;
        if (now.height <= 0.0f || gapTop <= gapBottom) return;
        // Where the gap is shorter than the box (a 3:4 tablet), the box is drawn smaller to fit.
        Transform* t = box->transform();
        const float scale = t->localScale().y > 0.0f ? t->localScale().y : 1.0f;
        const float fit = std::clamp(0.96f * (gapTop - gapBottom) / (now.height / scale), 0.7f, 1.0f);
        if (std::fabs(fit - scale) > 1e-3f) {
            t->SetLocalScale({fit, fit, 1.0f});
            return;  // measured again next frame
        }
        const float unitsPerPixel = box->sizeDelta().y * fit / now.height;
        const Vec2 at = box->anchoredPosition();
        box->SetAnchoredPosition(
            {at.x, at.y + (0.5f * (gapTop + gapBottom) - (now.y + 0.5f * now.height)) * unitsPerPixel});
    }
};

// The dialog speaks the kit's type like every other screen, centred; and it sits in the gap
// between the loading screen's title and its "LOADING" word, covering neither.
void DressInKitLook(AlertDialog& dialog) {
    const std::shared_ptr<Font> font = ui_kit::Resources::GetFont();
    const FontStyle style =
        Config::DesignSettings::uiFont == StandardAssets::UIFont::Sans ? FontStyle::Bold : FontStyle::Normal;
    for (Text* t : dialog.gameObject()->GetComponentsInChildren<Text>(true)) {
        if (font) t->font = font;
        t->fontStyle = style;
        t->alignment = TextAnchor::MiddleCenter;
    }
    GameObject* boxObject = nullptr;
    for (RectTransform* rt : dialog.gameObject()->GetComponentsInChildren<RectTransform>(true))
        if (rt->gameObject()->name == "Box") boxObject = rt->gameObject();
    auto* box = boxObject ? boxObject->GetComponent<RectTransform>() : nullptr;
    if (!box) return;
    box->SetSizeDelta({box->sizeDelta().x, kBoxHeight});
    if (!dialog.gameObject()->GetComponent<DialogPlacement>()) dialog.gameObject()->AddComponent<DialogPlacement>();
}
}  // namespace

void PrivacyDialog::ShowPrivacyPolicy() {
    if (!Config::MarketingSettings::showPrivacyPolicy || Values::privacyPolicyAccepted) return;
    LoadScript::maxOperation += 1;
    // Made once: every later showing hands the dialog the same three handlers.
    static const AlertDialog::Handler positive = &PrivacyDialog::OnPositive;
    static const AlertDialog::Handler neutral = &PrivacyDialog::OnNeutral;
    static const AlertDialog::Handler dismiss = &PrivacyDialog::OnDis;
    AlertDialog::Show(Config::MarketingSettings::privacyPolicyTitle, Config::MarketingSettings::privacyPolicyContent,
                      Config::MarketingSettings::privacyPolicyPositive, positive,
                      Config::MarketingSettings::privacyPolicyNeutral, neutral, dismiss);
    if (AlertDialog* dialog = AlertDialog::Current()) DressInKitLook(*dialog);
}

void PrivacyDialog::OpenPrivacyPolicy() {
    const std::string& url = Config::MarketingSettings::privacyPolicyURL;
    if (url.empty()) {
        Log::Warning("Privacy policy: no address configured (privacyPolicyURL in settings.json)");
        return;
    }
    if (!Application::OpenURL(url)) Log::Warning("Privacy policy: the browser could not be opened");
}

bool PrivacyDialog::CheckPrivacyPolicy() { return Values::privacyPolicyAccepted; }

void PrivacyDialog::OnPositive() {
    LoadScript::maxOperation -= 1;
    // Set before the save, which takes its record from Values.
    Values::privacyPolicyAccepted = true;
    SA::Hide::Save();
}

void PrivacyDialog::OnNeutral() { OpenPrivacyPolicy(); }

void PrivacyDialog::OnDis() {
    LoadScript::maxOperation -= 1;
    ShowPrivacyPolicy();
}
