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
    /// Saves the next rendered frame as a PNG at path.
    static void CaptureScreenshot(const std::string& path);
    /// Requests not yet carried out (the renderer takes them).
    static std::vector<std::string>& pending() { return pending_; }
    /// Set by a renderer that can read its frame back.
    static inline bool supported = false;
    /// Writes an encoded image to path, checking every write and the close. False with
    /// `error` naming the path and the system's reason; a partial regular file is removed, so
    /// a failed shot never leaves an empty or cut-off PNG behind.
    static bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

private:
    static inline std::vector<std::string> pending_;
};

}  // namespace engine
