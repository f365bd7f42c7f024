#pragma once
#include <functional>
#include <string>

#include "Rect.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Text;
class RectTransform;

/// The platform's alert dialog as an in-game modal panel: a dimmed blocker over the whole
/// screen, a box with a title, a message and up to two buttons (neutral on the left, positive
/// on the right). As on phones, pressing a button closes the dialog and calls that button's
/// handler and then onDismiss; tapping the dim outside the box closes it and calls onDismiss
/// only. A handler may show the dialog again. Built lazily in the active scene on a canvas
/// above everything; it lives as long as that scene unless the caller marks its object
/// DontDestroyOnLoad. Owned by its object.
class AlertDialog : public Component {
public:
    using Handler = std::function<void()>;

    /// Shows the dialog (replacing what a showing one says). An empty neutralText hides the
    /// neutral button. Makes sure an EventSystem exists so the buttons can be pressed.
    static void Show(const std::string& title, const std::string& message, const std::string& positiveText,
                     Handler onPositive, const std::string& neutralText, Handler onNeutral, Handler onDismiss);
    static bool IsShowing();
    /// The showing dialog, or nullptr.
    static AlertDialog* Current();
    /// The dialog object whether showing or not (nullptr before the first Show or after its
    /// scene unloaded).
    static AlertDialog* Instance();

    void PressPositive();
    void PressNeutral();
    /// Closes it without a button, as a tap outside the box does.
    void Dismiss();

    const std::string& title() const;
    const std::string& message() const;
    const std::string& positiveText() const;
    const std::string& neutralText() const;
    /// Screen-pixel rectangles of the buttons (empty when hidden) and of the box, for taps.
    Rect positiveButtonRect() const;
    Rect neutralButtonRect() const;
    Rect boxRect() const;

private:
    void Build();
    void Close(const Handler& button);
    static inline Ref<AlertDialog> instance_;
    bool showing_ = false;
    Handler onPositive_, onNeutral_, onDismiss_;
    Ref<Text> title_, message_, positiveLabel_, neutralLabel_;
    Ref<RectTransform> box_, positive_, neutral_;
};

}  // namespace engine
