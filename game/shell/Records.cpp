/*
 * Keeps each level's best multiplier in memory and mirrors it to a small JSON file. The first Best
 * or Offer reads the file through Load and Parse; later calls work on the map in state_ until
 * Reset. Offer rounds a better landing to tenths and writes the whole map back through Encode and
 * SaveFile::WriteBytes. A file that cannot be used leaves the map empty and play continues.
 */
#include "Records.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "SaveFile.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

using engine::Application;
using engine::Log;

namespace {
// Far larger than any real records file (a line per level), small enough to read at once.
constexpr std::uintmax_t kMaxBytes = 64 * 1024;

// One decimal, the way the platforms read.
double Tenths(double m) { return std::round(m * 10.0) / 10.0; }
}  // namespace

std::string Records::Path() { return Application::persistentDataPath + kFileName; }

std::string Records::Encode(const std::map<int, double>& best) {
    // Starts as an object, not null, so an empty map still gives a "best" object that Parse
    // accepts. Keys sort as text: level 10 stands before level 2.
    nlohmann::json levels = nlohmann::json::object();
    for (const auto& [level, m] : best) levels[std::to_string(level)] = Tenths(m);
    return nlohmann::json{{"best", levels}}.dump(2) + "\n";
}

bool Records::Parse(const std::string& text, std::map<int, double>& best, std::string& error) {
    // The last argument turns exceptions off: broken text, or none at all, gives a discarded value
    // that the next check catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "is not a JSON object";
        return false;
    }
    if (!doc.contains("best") || !doc["best"].is_object()) {
        error = "best: expected an object of level numbers";
        return false;
    }
    // Filled apart from best, so one bad entry rejects the whole text and leaves the caller's map
    // as it was.
    std::map<int, double> read;
    for (auto it = doc["best"].begin(); it != doc["best"].end(); ++it) {
        const std::string& key = it.key();
        // At most six digits, so std::stoi cannot overflow. "007" reads as 7, while "-1" and "0"
        // both give level 0 and are refused.
        const bool digits = !key.empty() && key.size() <= 6 && key.find_first_not_of("0123456789") == std::string::npos;
        const int level = digits ? std::stoi(key) : 0;
        if (level < 1) {
            error = "best." + key + ": expected a level number from 1";
            return false;
        }
        const nlohmann::json& v = it.value();
        // is_number comes first because get<double> throws on a string. The 11 in the message
        // repeats kMaxMultiplier; change both together.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 1.0 ||
            v.get<double>() > kMaxMultiplier) {
            error = "best." + key + ": expected a multiplier from 1 to 11";
            return false;
        }
        read[level] = v.get<double>();
    }
    best = std::move(read);
    return true;
}

void Records::Load() {
    if (state_.loaded) return;
    // Set before reading, so a missing or bad file is not tried again on every call.
    state_.loaded = true;
    state_.best.clear();
    const std::string path = Path();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::string why;
    const bool regular = std::filesystem::is_regular_file(path, ec);
    const std::uintmax_t size = regular ? std::filesystem::file_size(path, ec) : 0;
    if (!regular || ec) {
        why = "is not a regular file";
    } else if (size > kMaxBytes) {
        why = "is " + std::to_string(size) + " bytes, more than a records file ever holds";
    } else {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        std::map<int, double> read;
        if (!in) {
            why = "cannot be read";
        } else if (Parse(text.str(), read, why)) {
            state_.best = std::move(read);
            return;
        }
    }
    // Set aside, never deleted: the player's records stay there to be looked at. Play goes on
    // with none, and the next record writes a fresh file.
    const std::string aside = SaveFile::KeepAside(path);
    Log::Warning("Records: " + path + " " + why + "; " +
                 (aside.empty() ? std::string("it could not be set aside") : "set aside as " + aside) +
                 ", playing on without records");
}

double Records::Best(int level) {
    Load();
    auto it = state_.best.find(level);
    return it == state_.best.end() ? 0.0 : it->second;
}

bool Records::Offer(int level, double multiplier) {
    Load();
    // Cleared first, so JustBeaten drops an earlier record even when this landing is refused
    // below.
    state_.beatenLevel = 0;
    // The negated comparison refuses NaN too. The margin keeps floating-point noise on a stored
    // 4.4 from counting as a new record.
    if (level < 1 || !(multiplier > Best(level) + 1e-9) || multiplier > kMaxMultiplier) return false;
    state_.best[level] = Tenths(multiplier);
    state_.beatenLevel = level;
    const std::string text = Encode(state_.best);
    std::string error;
    if (!SaveFile::WriteBytes(Path(), reinterpret_cast<const uint8_t*>(text.data()), text.size(), error))
        Log::Warning("Records: " + error + "; the record is kept for this session only");
    return true;
}

void Records::Reset() { state_ = {}; }
