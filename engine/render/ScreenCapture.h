#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Saving the screen to a file. A request is carried out by the renderer at the end of the
/// frame being drawn; without a renderer that can read pixels (headless) the request is logged
/// and dropped.
class ScreenCapture {
public:
    /// The values below, as a fresh process has them; Engine::ResetGlobals puts them back with
    /// `= {}` (a renderer is made after it and sets supported again).
    struct State {
        bool supported = false;
        std::vector<std::string> pending;
    };
    static State state;

    /// Saves the next rendered frame as a PNG at path.
    static void CaptureScreenshot(const std::string& path);
    /// Requests not yet carried out (the renderer takes them).
    static std::vector<std::string>& pending() { return state.pending; }
    /// Set by a renderer that can read its frame back.
    static constexpr bool& supported = state.supported;
    /// Writes an encoded image to path, checking every write and the close. False with
    /// `error` naming the path and the system's reason; a partial regular file is removed, so
    /// a failed shot never leaves an empty or cut-off PNG behind.
    static bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
};
inline ScreenCapture::State ScreenCapture::state;

}  // namespace engine
