#include "HeadlessPlatform.h"

#include "engine/core/Log.h"
#include "engine/platform/OpenableAddress.h"

namespace engine {

bool HeadlessPlatform::PollEvents(std::vector<InputEvent>& out) {
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
    return true;
}

bool HeadlessPlatform::OpenURL(const std::string& url) {
    // The same addresses as a window would open, so headless runs show what a player would get.
    std::string address, why;
    if (!OpenableAddress::Check(url, Application::openableFilesFolder, address, why)) {
        Log::Warning("OpenURL: refused, the address " + why + ": " + url);
        return false;
    }
    openedURLs.push_back(address);
    Log::Info("OpenURL (headless, not opened): " + address);
    return true;
}

}  // namespace engine
