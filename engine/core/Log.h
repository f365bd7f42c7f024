#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// One engine log line with the game-clock second at which it was written.
struct LogLine {
    double t = 0;
    LogLevel level = LogLevel::Info;
    std::string text;
};

/// The engine log. Lines are kept in memory for the run report and, unless quiet, echoed to
/// standard error. Never log a secret.
class Log {
public:
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, const std::string& text);

    /// Every line written since the last Clear.
    static const std::vector<LogLine>& Lines();
    /// True when some line contains the text.
    static bool Contains(const std::string& text);
    static size_t Count(const std::string& text);
    static void Clear();
    /// Echo to standard error: none, warnings and errors, or everything.
    static void SetEcho(LogLevel minimum, bool enabled);
    static const char* LevelName(LogLevel level);

private:
    static std::vector<LogLine>& store();
};

}  // namespace engine
