#pragma once

namespace engine {

/// An X server without a screen (Xvfb) for screenshots, render tests and benchmarks on
/// machines with no display. Started at most once per process, only when DISPLAY is unset,
/// and stopped when the process exits. Drawing then runs on Mesa's software renderer.
class VirtualDisplay {
public:
    /// True when a display is available afterwards (the existing one, or a started Xvfb).
    static bool EnsureDisplay();
    /// Whether this process started the server.
    static bool started();
};

}  // namespace engine
