#pragma once
#include <functional>
#include <string>

namespace engine {

/// What the running player is, as game code asks it.
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGL, Headless };

/// Facts and requests about the running application. The platform backend fills the facts and
/// installs the handlers at start-up.
struct Application {
    /// The values below, at their defaults; Engine::ResetGlobals puts them back with `= {}`.
    struct State {
        std::string productName = "Valtoris";
        std::string version = "1.0.0";
        std::string persistentDataPath = ".";
        RuntimePlatform platform = RuntimePlatform::Headless;
        bool isMobilePlatform = false;
        int targetFrameRate = -1;
        bool isFocused = true;
        bool isBatchMode = false;
        bool quitRequested = false;
        std::function<bool(const std::string&)> openURLHandler;
        std::string openableFilesFolder;
    };
    static State state;

    static constexpr std::string& productName = state.productName;
    static constexpr std::string& version = state.version;
    /// The folder for files that must survive restarts (the save file, the event log).
    static constexpr std::string& persistentDataPath = state.persistentDataPath;
    static constexpr RuntimePlatform& platform = state.platform;
    static constexpr bool isEditor = false;
    static constexpr bool& isMobilePlatform = state.isMobilePlatform;
    /// Frames per second the player aims for; -1 is the platform default.
    static constexpr int& targetFrameRate = state.targetFrameRate;
    static constexpr bool& isFocused = state.isFocused;
    /// True in a run that draws nothing and that no one watches (a headless run): work that only
    /// changes how a frame would look (fading scenery, laying out text over the world) may be
    /// left out. Never set where a frame is drawn or a test looks at those effects.
    static constexpr bool& isBatchMode = state.isBatchMode;

    /// Opens a web address in the platform's browser. Returns false when nothing could open it.
    static bool OpenURL(const std::string& url) { return openURLHandler ? openURLHandler(url) : false; }
    static void Quit() { quitRequested = true; }
    static constexpr bool& quitRequested = state.quitRequested;
    static constexpr std::function<bool(const std::string&)>& openURLHandler = state.openURLHandler;
    /// The one folder whose files OpenURL opens as file:// addresses (the game's shipped pages);
    /// set once at start-up. Empty: no file address opens.
    static constexpr std::string& openableFilesFolder = state.openableFilesFolder;
};
inline Application::State Application::state;

/// Device facts.
struct SystemInfo {
    /// The values below, at their defaults; Engine::ResetGlobals puts them back with `= {}`.
    struct State {
        int systemMemorySize = 4096;
        std::string deviceModel = "desktop";
        std::string operatingSystem = "Linux";
        bool supportsHaptics = false;
    };
    static State state;

    /// Memory size in megabytes.
    static constexpr int& systemMemorySize = state.systemMemorySize;
    static constexpr std::string& deviceModel = state.deviceModel;
    static constexpr std::string& operatingSystem = state.operatingSystem;
    /// True when the platform backend reports a device that plays haptic pulses.
    static constexpr bool& supportsHaptics = state.supportsHaptics;
};
inline SystemInfo::State SystemInfo::state;

/// The device's plain vibration.
struct Handheld {
    /// The platform's handler, published with the platform's facts; Engine::ResetGlobals puts
    /// it back with `= {}`, so no call reaches a platform that is gone.
    struct State {
        std::function<void()> vibrateHandler;
    };
    static State state;
    static constexpr std::function<void()>& vibrateHandler = state.vibrateHandler;
    static void Vibrate() {
        if (vibrateHandler) vibrateHandler();
    }
};
inline Handheld::State Handheld::state;

}  // namespace engine
