/*
 * Checks support when asked, so a path requested before the flag is set is never queued.
 */
#include "ScreenCapture.h"

#include "../core/Log.h"

namespace engine {

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    if (!supported) {
        Log::Info("ScreenCapture: no renderer can read the screen, not saved: " + path);
        return;
    }
    pending_.push_back(path);
}

}  // namespace engine
