/*
 * Builds a modal dialog from UI rectangles on first use and then reuses it, with a shared Ref
 * pointing at the current one. Show fills in the texts and handlers and activates the object; both
 * buttons and the dim lead to Close, which hides the dialog before it runs the handlers. The state
 * is showing_, which Close clears and which the press methods, Current and the rectangle getters
 * check. Labels and buttons are reached through Refs that are tested before use.
 */
#include "AlertDialog.h"

#include "Button.h"
#include "Canvas.h"
#include "EventSystem.h"
#include "Image.h"
#include "RectTransform.h"
#include "RoundedImage.h"
#include "Text.h"
#include "UI.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Above every screen of the game, fades included.
constexpr int kDialogSortingOrder = 30000;
constexpr Vec2 kBoxSize{600.0f, 400.0f};

Text* AddText(RectTransform* rt, int size, FontStyle style, TextAnchor align, Rgba color) {
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->fontSize = size;
    t->fontStyle = style;
    t->alignment = align;
    t->color = color;
    t->raycastTarget = false;  // taps go to the button or box below the label
    t->bestFit = true;
    t->maxFontSize = size;
    // Half the full size, but at least 10: a 38 title may shrink to 19, a 30 label to 15.
    t->minFontSize = std::max(10, size / 2);
    return t;
}

// The corner given as anchor is also the pivot, so position is the gap between the button's corner
// and the same corner of the box. With 30 at each side and buttons 250 wide, a box 600 wide keeps
// 40 between the two.
RectTransform* AddButton(const char* name, Transform* box, Vec2 anchor, Vec2 position, Rgba color, Rgba textColor,
                         Text** label, AlertDialog* dialog, void (AlertDialog::*press)()) {
    RectTransform* rt = UI::CreateRect(name, box, anchor, anchor, position, {250.0f, 84.0f}, anchor);
    auto* img = rt->gameObject()->AddComponent<RoundedImage>();
    img->color = color;
    img->SetRadius(18.0f);
    auto* button = rt->gameObject()->AddComponent<Button>();
    Ref<AlertDialog> ref(dialog);
    // Holds a Ref and not the raw pointer, so a click does nothing once the dialog is gone.
    button->onClick.AddListener([ref, press] {
        if (AlertDialog* d = ref.get()) (d->*press)();
    });
    RectTransform* lr = UI::CreateRect("Label", rt->transform());
    lr->Stretch();
    *label = AddText(lr, 30, FontStyle::Bold, TextAnchor::MiddleCenter, textColor);
    return rt;
}
}  // namespace

void AlertDialog::Build() {
    Transform* root = transform();
    // The dim over everything: a tap on it (outside the box) dismisses.
    RectTransform* blocker = UI::CreateRect("Blocker", root);
    blocker->Stretch();
    auto* dim = blocker->gameObject()->AddComponent<Image>();
    dim->color = Rgba(0, 0, 0, 0.55f);
    auto* dimButton = blocker->gameObject()->AddComponent<Button>();
    dimButton->transition = Button::Transition::None;
    Ref<AlertDialog> self(this);
    dimButton->onClick.AddListener([self] {
        if (AlertDialog* d = self.get()) d->Dismiss();
    });

    RectTransform* box = UI::CreateRect("Box", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kBoxSize);
    auto* plate = box->gameObject()->AddComponent<RoundedImage>();
    plate->color = Rgba(0.98f, 0.98f, 0.98f, 1.0f);
    plate->SetRadius(24.0f);
    box_ = box;

    const Rgba ink(0.12f, 0.12f, 0.14f, 1.0f);
    RectTransform* title = UI::CreateRect("Title", box->transform(), {0, 1}, {1, 1}, {0, -36}, {-72, 56}, {0.5f, 1});
    title_ = AddText(title, 38, FontStyle::Bold, TextAnchor::MiddleLeft, ink);
    // The negative sizes are taken off the stretched box: 528 by 180, centred 18 above the middle.
    // That spans 128 to 308 from the bottom, between the button tops at 114 and the title's lower
    // edge at 308.
    RectTransform* message = UI::CreateRect("Message", box->transform(), {0, 0}, {1, 1}, {0, 18}, {-72, -220});
    message_ = AddText(message, 30, FontStyle::Normal, TextAnchor::UpperLeft, Rgba(0.25f, 0.25f, 0.28f, 1.0f));

    Text* label = nullptr;
    positive_ = AddButton("Positive", box->transform(), {1, 0}, {-30, 30}, Rgba(0.16f, 0.47f, 0.9f, 1.0f),
                          Rgba::white(), &label, this, &AlertDialog::PressPositive);
    positiveLabel_ = label;
    neutral_ = AddButton("Neutral", box->transform(), {0, 0}, {30, 30}, Rgba(0.9f, 0.91f, 0.93f, 1.0f),
                         Rgba(0.16f, 0.47f, 0.9f, 1.0f), &label, this, &AlertDialog::PressNeutral);
    neutralLabel_ = label;
}

void AlertDialog::Show(const std::string& title, const std::string& message, const std::string& positiveText,
                       Handler onPositive, const std::string& neutralText, Handler onNeutral, Handler onDismiss) {
    AlertDialog* d = instance_.get();
    // A dialog already marked for destruction may still be found through the Ref; filling it would
    // lose the message with it, so a new one is built.
    if (!d || d->destroyRequested()) {
        Canvas* canvas = UI::CreateCanvas("AlertDialog", kDialogSortingOrder, 0.5f);
        d = canvas->gameObject()->AddComponent<AlertDialog>();
        d->Build();
        instance_ = d;
    }
    // Showing over an open dialog drops its old handlers uncalled, onDismiss included.
    d->onPositive_ = std::move(onPositive);
    d->onNeutral_ = std::move(onNeutral);
    d->onDismiss_ = std::move(onDismiss);
    if (Text* t = d->title_.get()) t->text = title;
    if (Text* t = d->message_.get()) t->text = message;
    if (Text* t = d->positiveLabel_.get()) t->text = positiveText;
    if (Text* t = d->neutralLabel_.get()) t->text = neutralText;
    // Set both ways, because the reused buttons keep the state of the previous Show.
    if (RectTransform* n = d->neutral_.get()) n->gameObject()->SetActive(!neutralText.empty());
    if (RectTransform* p = d->positive_.get()) p->gameObject()->SetActive(!positiveText.empty());
    d->showing_ = true;
    d->gameObject()->SetActive(true);
    if (!EventSystem::current()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

bool AlertDialog::IsShowing() { return Current() != nullptr; }

AlertDialog* AlertDialog::Current() {
    AlertDialog* d = instance_.get();
    return d && d->showing_ && !d->destroyRequested() ? d : nullptr;
}

AlertDialog* AlertDialog::Instance() { return instance_.get(); }

void AlertDialog::Close(const Handler& button) {
    if (!showing_) return;
    // Copies: a handler may show the dialog again, which replaces the stored handlers.
    Handler pressed = button;
    Handler dismissed = onDismiss_;
    // Done before the handlers run, so that a Show made inside one stays open instead of being
    // hidden here.
    showing_ = false;
    gameObject()->SetActive(false);
    if (pressed) pressed();
    if (dismissed) dismissed();
}

void AlertDialog::PressPositive() {
    // Code can call this directly, so a button hidden for lack of text is refused here.
    if (showing_ && positive_ && positive_->gameObject()->activeSelf()) Close(onPositive_);
}

void AlertDialog::PressNeutral() {
    if (showing_ && neutral_ && neutral_->gameObject()->activeSelf()) Close(onNeutral_);
}

// The null becomes an empty Handler, so Close skips it and runs onDismiss alone.
void AlertDialog::Dismiss() { Close(nullptr); }

namespace {
const std::string& TextOf(const Ref<Text>& t) {
    // Static, because the caller receives a reference that must outlive this call.
    static const std::string empty;
    return t ? t->text : empty;
}
Rect RectOf(const Ref<RectTransform>& rt, bool showing) {
    if (!showing || !rt || !rt->gameObject()->activeInHierarchy()) return {};
    return rt->screenRect();
}
}  // namespace

const std::string& AlertDialog::title() const { return TextOf(title_); }
const std::string& AlertDialog::message() const { return TextOf(message_); }
const std::string& AlertDialog::positiveText() const { return TextOf(positiveLabel_); }
const std::string& AlertDialog::neutralText() const { return TextOf(neutralLabel_); }
Rect AlertDialog::positiveButtonRect() const { return RectOf(positive_, showing_); }
Rect AlertDialog::neutralButtonRect() const { return RectOf(neutral_, showing_); }
Rect AlertDialog::boxRect() const { return RectOf(box_, showing_); }

}  // namespace engine
