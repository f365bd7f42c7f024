/*
 * Turns a text file of font names and paths into five font slots. Load trims each line, splits off
 * the name, finds its slot through IndexOf and loads the file. A rejected line costs only its own
 * entry, and an unreadable list returns all slots null.
 */
#include "FontList.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

using engine::Font;
using engine::Log;

namespace ui_kit {

namespace {
// The position here is the slot number in the returned array, so the order must stay that of
// UIFont.
constexpr const char* kNames[5] = {"Heavitas", "Valken", "Tommy", "Titan", "Sans"};

// Stripping the carriage return lets lists with Windows line endings work.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}
}  // namespace

int FontList::IndexOf(const std::string& name) {
    for (int i = 0; i < 5; ++i)
        if (name == kNames[i]) return i;
    return -1;
}

std::array<std::shared_ptr<Font>, 5> FontList::Load(const std::string& listFile) {
    namespace fs = std::filesystem;
    std::array<std::shared_ptr<Font>, 5> fonts;
    std::ifstream in(listFile);
    if (!in) {
        Log::Warning(listFile + ": cannot be read; texts use the default font");
        return fonts;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = Trim(line);
        // A '#' is a comment only at the start of a trimmed line; further on it belongs to the
        // path.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::string path;
        // Reads the rest of the line rather than one word, so paths may contain spaces.
        std::getline(words, path);
        path = Trim(path);
        int index = IndexOf(name);
        if (index < 0) {
            Log::Warning(listFile + ": line " + std::to_string(number) + ": unknown font name '" + name + "', skipped");
            continue;
        }
        if (path.empty()) {
            Log::Warning(listFile + ": " + name + ": no font file given, skipped");
            continue;
        }
        fs::path file(path);
        // A relative path is relative to the list, so a font can also be shipped next to it.
        if (file.is_relative()) file = fs::path(listFile).parent_path() / file;
        // With an error code the check does not throw; a failed query simply counts as missing.
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            Log::Warning(listFile + ": " + name + ": font file " + file.string() + " is missing, skipped");
            continue;
        }
        // When a name is listed twice, the later usable line replaces the earlier one.
        fonts[static_cast<size_t>(index)] = Font::Load(file.string());
    }
    return fonts;
}

}  // namespace ui_kit
