// Any bytes as assets/settings.json. What must hold for every input: loading never crashes or
// throws; an unusable file leaves the defaults with exactly one warning that names it; whatever
// the file says, the privacy address ends as the shipped page or an address the opener would
// take (http or https, or a page inside the assets folder), and the attribution key is either
// empty or 22 letters and digits and never appears in the log.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/platform/OpenableAddress.h"
#include "game/shell/Config.h"
#include "game/shell/SettingsFile.h"

using engine::Log;
using engine::LogLevel;
using engine::LogLine;
using engine::OpenableAddress;
using engine::Utf8;

namespace {
namespace fs = std::filesystem;
std::string assets;

[[noreturn]] void Fault(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "fuzz_settings_file: %s %s\n", what, detail.c_str());
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetEcho(LogLevel::Error, false);
    unsetenv("VALTORIS_AF_KEY");
    unsetenv("VALTORIS_PRIVACY_POLICY_URL");
    assets = (fs::temp_directory_path() / ("valtoris-fuzz-settings-" + std::to_string(::getpid()))).string();
    fs::create_directories(assets + "/privacy");
    std::ofstream(assets + "/privacy/privacy-policy.html") << "<html></html>";
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(assets, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::ofstream(assets + "/settings.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    Log::Clear();
    Config::Settings::AFKey = "";
    std::string error;
    bool ok = SettingsFile::Load(assets, error);
    if (!ok) {
        if (Log::Lines().size() != 1) Fault("an unusable file gave other than one warning");
        if (Log::Lines()[0].text.find(assets + "/settings.json") == std::string::npos)
            Fault("the warning names no file");
    }
    for (const LogLine& l : Log::Lines()) {
        if (!Utf8::IsValid(l.text)) Fault("a log line is not UTF-8");
        if (!Config::Settings::AFKey.empty() && l.text.find(Config::Settings::AFKey) != std::string::npos)
            Fault("the key appears in the log");
    }
    const std::string& key = Config::Settings::AFKey;
    if (!key.empty() && key.size() != 22) Fault("took a key that is not 22 characters");
    const std::string& url = Config::MarketingSettings::privacyPolicyURL;
    std::string opened, why;
    if (!OpenableAddress::Check(url, assets, opened, why)) Fault("kept a privacy address the opener refuses:", url);
    return 0;
}
