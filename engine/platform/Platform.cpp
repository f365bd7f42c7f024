/*
 * Copies the backend's current answers into engine-wide globals; a later resize is not copied
 * until Publish runs again.
 */
#include "Platform.h"

#include "engine/input/Input.h"

namespace engine {

void Platform::Publish() {
    Application::platform = Identity();
    Application::isMobilePlatform =
        Identity() == RuntimePlatform::Android || Identity() == RuntimePlatform::IPhonePlayer;
    SystemInfo::systemMemorySize = SystemMemoryMB();
    SystemInfo::supportsHaptics = HasHapticDevice();
    Screen::width = ScreenWidth();
    Screen::height = ScreenHeight();
    // Both handlers capture this, so they must not be called after the backend is gone.
    Application::openURLHandler = [this](const std::string& url) { return OpenURL(url); };
    Handheld::vibrateHandler = [this] { Vibrate(); };
}

}  // namespace engine
