#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

using engine::Component;
using engine::GameObject;
using engine::Ref;

namespace ui_kit {
class ButtonScript;
}

/// The settings screen: shows the configured publisher variant's screen each time it is
/// enabled and keeps its sound and haptics buttons in step with the stored options (green on,
/// red off; drovik also writes "ON" and "OFF"). ChangeOption, bound to the screen's buttons,
/// switches an option or opens the privacy page, and saves at once. Owned by its object.
class SettingsScript : public Component {
public:
    enum class Option { Sound = 0, Haptic = 1, PrivacyPolicy = 2 };

    /// One variant's settings screen and its two option buttons; set by the scene builder.
    struct Version {
        Ref<GameObject> settings;
        Ref<ui_kit::ButtonScript> soundButton;
        Ref<ui_kit::ButtonScript> hapticButton;
    };

    Version drovik, quinto, selmar, pavrel;

    /// A SettingsScript::Option value; any other number changes nothing but still saves.
    void ChangeOption(int optionIndex);

    void OnEnable() override;

private:
    void RefreshButtons();
};
