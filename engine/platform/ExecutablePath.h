#pragma once
#include <string>

namespace engine {

/// The running program's own file (from /proc/self/exe), or "" where the system does not say
/// (a browser build, a restricted /proc).
std::string ExecutablePath();
/// The folder holding the running program, or "" when ExecutablePath is unknown.
std::string ExecutableFolder();

}  // namespace engine
