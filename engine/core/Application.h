#pragma once
#include <functional>
#include <string>

namespace engine {

/// What the running player is, as game code asks it.
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGL, Headless };

/// Facts and requests about the running application. The platform backend fills the facts and
/// installs the handlers at start-up.
struct Application {
    static inline std::string productName = "Valtoris";
    static inline std::string version = "1.0.0";
    /// The folder for files that must survive restarts (the save file, the event log).
    static inline std::string persistentDataPath = ".";
    static inline RuntimePlatform platform = RuntimePlatform::Headless;
    static inline bool isEditor = false;
    static inline bool isMobilePlatform = false;
    /// Frames per second the player aims for; -1 is the platform default.
    static inline int targetFrameRate = -1;
    static inline bool isFocused = true;
    /// True in a run that draws nothing and that no one watches (a headless run): work that only
    /// changes how a frame would look (fading scenery, laying out text over the world) may be
    /// left out. Never set where a frame is drawn or a test looks at those effects.
    static inline bool isBatchMode = false;

    /// Opens a web address in the platform's browser. Returns false when nothing could open it.
    static bool OpenURL(const std::string& url) { return openURLHandler ? openURLHandler(url) : false; }
    static void Quit() { quitRequested = true; }
    static inline bool quitRequested = false;
    static inline std::function<bool(const std::string&)> openURLHandler;
    /// The one folder whose files OpenURL opens as file:// addresses (the game's shipped pages);
    /// set once at start-up. Empty: no file address opens.
    static inline std::string openableFilesFolder;
};

/// Device facts.
struct SystemInfo {
    /// Memory size in megabytes.
    static inline int systemMemorySize = 4096;
    static inline std::string deviceModel = "desktop";
    static inline std::string operatingSystem = "Linux";
    /// True when the platform backend reports a device that plays haptic pulses.
    static inline bool supportsHaptics = false;
};

/// The device's plain vibration.
struct Handheld {
    static void Vibrate() {
        if (vibrateHandler) vibrateHandler();
    }
    static inline std::function<void()> vibrateHandler;
};

}  // namespace engine
