#include "HeadlessPlatform.h"

#include "../../core/Log.h"

namespace engine {

bool HeadlessPlatform::PollEvents(std::vector<InputEvent>& out) {
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
    return true;
}

bool HeadlessPlatform::OpenURL(const std::string& url) {
    openedURLs.push_back(url);
    Log::Info("OpenURL (headless, not opened): " + url);
    return true;
}

}  // namespace engine
