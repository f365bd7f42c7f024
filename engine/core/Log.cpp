#include "Log.h"

#include <cstdio>

#include "Time.h"
#include "Utf8.h"

namespace engine {

namespace {
bool echoEnabled = true;
LogLevel echoMinimum = LogLevel::Warning;
constexpr size_t kMaxLines = 20000;  // a runaway loop must not eat the memory of a long soak
}  // namespace

std::vector<LogLine>& Log::store() {
    static std::vector<LogLine> lines;
    return lines;
}

void Log::Write(LogLevel level, const std::string& text) {
    // Log lines go into the run report and onto the terminal: both need valid UTF-8, and the
    // text may quote a file name or a setting byte for byte.
    const std::string line = Utf8::Valid(text);
    auto& s = store();
    if (s.size() < kMaxLines) s.push_back({Time::unscaledTimeAsDouble, level, line});
    if (echoEnabled && level >= echoMinimum) std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
}

const std::vector<LogLine>& Log::Lines() { return store(); }

bool Log::Contains(const std::string& text) { return Count(text) > 0; }

size_t Log::Count(const std::string& text) {
    size_t n = 0;
    for (const auto& l : store())
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

void Log::Clear() { store().clear(); }

void Log::SetEcho(LogLevel minimum, bool enabled) {
    echoMinimum = minimum;
    echoEnabled = enabled;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        default:
            return "error";
    }
}

}  // namespace engine
