#include "ScreenCapture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    if (!supported) {
        Log::Info("ScreenCapture: no renderer can read the screen, not saved: " + path);
        return;
    }
    state.pending.push_back(path);
}

bool ScreenCapture::WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // Written in place, not renamed over: the path may name a device or a pipe, which a rename
    // would replace.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write the screenshot " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    int failure = 0;
    size_t done = 0;
    while (done < bytes.size() && failure == 0) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n == 0)
            failure = ENOSPC;
        else if (errno != EINTR)
            failure = errno;
    }
    // A disk that fills can also first show at the flush; a device that cannot sync has nothing
    // in a cache to lose.
    if (failure == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) failure = errno;
    struct stat st {};
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0) return true;
    if (regular) ::unlink(path.c_str());
    error = "cannot write the screenshot " + path + " (" + std::strerror(failure) + ")";
    return false;
}

}  // namespace engine
