// The run report given arbitrary bytes in every text it records: log lines, event names and
// parameters (keys too), the outcome of a level. The first bytes of the input choose how the
// rest is split into texts. What must hold: building and writing the report never throws, the
// file written is valid UTF-8 and valid JSON, and it holds every record that went in.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Report.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "services/EventLog.h"
#include "services/RunRecord.h"

using engine::Log;
using engine::LogLevel;
using engine::Utf8;

namespace {
namespace fs = std::filesystem;
std::string reportPath;

[[noreturn]] void Fault(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "fuzz_report: %s %s\n", what, detail.c_str());
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetEcho(LogLevel::Error, false);
    reportPath =
        (fs::temp_directory_path() / ("valtoris-fuzz-report-" + std::to_string(::getpid()) + ".json")).string();
    std::atexit([] { std::remove(reportPath.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // Texts separated by 0x1f bytes; each goes into one place in turn.
    std::vector<std::string> texts(1);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == 0x1f)
            texts.emplace_back();
        else
            texts.back() += static_cast<char>(bytes[i]);
    }
    Log::Clear();
    EventLog::Clear();
    EventLog::SetFile("");
    RunRecord::levels.clear();
    size_t events = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string& t = texts[i];
        switch (i % 4) {
            case 0:
                Log::Warning(t);
                break;
            case 1:
                EventLog::Record({{"service", "app_events"}, {"name", t}}), ++events;
                break;
            case 2:
                EventLog::Record({{"service", "analytics"}, {"params", {{t, t}}}}), ++events;
                break;
            default:
                RunRecord::levels.push_back({1, t, 1.0, 2});
                break;
        }
    }
    nlohmann::json report = BuildReport(1, 2, 0.5);
    std::string error;
    if (!WriteReport(reportPath, report, error)) Fault("the report could not be written:", error);
    std::ifstream in(reportPath, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!Utf8::IsValid(text)) Fault("the report is not UTF-8");
    nlohmann::json back = nlohmann::json::parse(text, nullptr, false);
    if (back.is_discarded()) Fault("the report is not JSON");
    if (back["events"].size() != events) Fault("events went missing");
    if (back["log"].size() != Log::Lines().size()) Fault("log lines went missing");
    return 0;
}
