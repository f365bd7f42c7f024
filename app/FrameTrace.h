#pragma once
// --trace FILE: one line per frame of what the game decided, written after the frame: the
// frame, the scaled clock and time scale, the character's position and health, the end
// enemy's hip and the camera. Floats are written exactly (hexadecimal), so two runs of the
// same seed and input that write the same lines played the same game frame by frame: a
// window and a headless run, say, or the browser and the desktop.
#include <cstdio>
#include <string>

class FrameTrace {
public:
    FrameTrace() = default;
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;
    ~FrameTrace();

    /// Opens (truncates) the file; false with a message naming it when it cannot be written.
    bool Open(const std::string& path, std::string& error);
    /// Appends the line of the frame that just ended. Nothing when not open.
    void Write(int frame);

private:
    std::FILE* out_ = nullptr;
};
