#include "SettingsFile.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/platform/OpenableAddress.h"

using engine::Application;
using engine::BoundedJson;
using engine::Log;
using engine::OpenableAddress;

namespace {
namespace fs = std::filesystem;

constexpr const char* kFileName = "settings.json";
constexpr const char* kPrivacyPage = "privacy/privacy-policy.html";
// Two short fields; anything near this size is not a settings file.
constexpr size_t kMaxFileBytes = 64 * 1024;

bool IsAttributionKey(const std::string& key) {
    if (key.size() != 22) return false;
    for (unsigned char c : key)
        if (!std::isalnum(c) || c > 0x7f) return false;
    return true;
}

std::string FileUrl(const fs::path& file) {
    std::error_code ec;
    fs::path abs = fs::weakly_canonical(fs::absolute(file, ec), ec);
    return "file://" + abs.generic_string();
}

// The address is handed to the platform's browser opener; characters that a shell or a URL
// handler could read as syntax are refused rather than passed on.
bool HasUnsafeCharacters(const std::string& url) {
    for (unsigned char c : url) {
        if (c < 0x21 || c == 0x7f) return true;
        if (std::string_view("\"'`<>\\|;$&{}^").find(static_cast<char>(c)) != std::string_view::npos) return true;
    }
    return false;
}

// The address to use, or nothing when `value` is not acceptable (`why` says why). A web address
// or the address of a page inside the assets folder; the same rule the platform's opener keeps.
std::optional<std::string> PrivacyAddress(const std::string& value, const std::string& assets, std::string& why) {
    if (value.empty()) {
        why = "is empty";
        return std::nullopt;
    }
    if (HasUnsafeCharacters(value)) {
        why = "holds spaces, quotes or shell characters";
        return std::nullopt;
    }
    std::string opened;
    if (!OpenableAddress::Scheme(value).empty()) {
        if (!OpenableAddress::Check(value, assets, opened, why)) return std::nullopt;
        return opened;
    }
    if (value.find(':') != std::string::npos) {
        why = "is not an http, https or file address";
        return std::nullopt;
    }
    fs::path rel(value);
    if (rel.is_absolute()) {
        why = "is an absolute path; give a file:// address or a path inside the assets folder";
        return std::nullopt;
    }
    for (const auto& part : rel)
        if (part == "..") {
            why = "leaves the assets folder";
            return std::nullopt;
        }
    fs::path page = fs::path(assets) / rel;
    std::error_code ec;
    if (!fs::is_regular_file(page, ec)) {
        why = "names a page that is not in the assets folder";
        return std::nullopt;
    }
    // Links inside the assets folder must not lead out of it either.
    if (!OpenableAddress::Check(FileUrl(page), assets, opened, why)) return std::nullopt;
    return opened;
}

void ApplyKey(const std::string& value, const std::string& source) {
    if (!value.empty() && !IsAttributionKey(value)) {
        Log::Warning(source + ": AFKey is not 22 letters and digits; ignored");
        return;
    }
    SettingsFile::loaded.AFKey = value;
}

void ApplyPrivacy(const std::string& value, const std::string& assets, const std::string& source) {
    std::string why;
    if (auto url = PrivacyAddress(value, assets, why))
        SettingsFile::loaded.privacyPolicyURL = *url;
    else
        Log::Warning(source + ": privacyPolicyURL " + why + "; ignored");
}
}  // namespace

std::string SettingsFile::ShippedPrivacyPage(const std::string& assetsFolder) {
    return FileUrl(fs::path(assetsFolder) / kPrivacyPage);
}

bool SettingsFile::Load(const std::string& assetsFolder, std::string& error) {
    loaded.assetsPath = assetsFolder;
    // The shipped pages may be opened as file:// addresses; nothing else on the disk.
    Application::openableFilesFolder = assetsFolder;
    loaded.privacyPolicyURL = ShippedPrivacyPage(assetsFolder);

    std::string path = (fs::path(assetsFolder) / kFileName).string();
    nlohmann::json doc;
    std::string why;
    bool fileOk = BoundedJson::Load(path, kMaxFileBytes, doc, why);
    if (fileOk && !doc.is_object()) {
        fileOk = false;
        why = "is not a JSON object";
    }
    if (!fileOk) {
        // The game runs without it: the compiled-in defaults (no attribution key, the shipped
        // privacy page) and whatever the environment gives.
        error = path + ": " + why;
        Log::Warning(error + "; using the defaults");
    } else {
        for (auto& [field, value] : doc.items()) {
            bool known = field == "AFKey" || field == "privacyPolicyURL";
            if (!known) {
                Log::Warning(path + ": unknown field " + field + "; ignored");
                continue;
            }
            if (!value.is_string()) {
                Log::Warning(path + ": " + field + " is not a string; ignored");
                continue;
            }
            if (field == "AFKey")
                ApplyKey(value.get<std::string>(), path);
            else
                ApplyPrivacy(value.get<std::string>(), assetsFolder, path);
        }
    }
    if (const char* key = std::getenv("VALTORIS_AF_KEY")) ApplyKey(key, "VALTORIS_AF_KEY");
    if (const char* url = std::getenv("VALTORIS_PRIVACY_POLICY_URL"))
        ApplyPrivacy(url, assetsFolder, "VALTORIS_PRIVACY_POLICY_URL");
    return fileOk;
}
