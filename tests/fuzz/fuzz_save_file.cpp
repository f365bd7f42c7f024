// Any bytes at all as the save file, the way a half-written, foreign or bit-rotted file would
// reach the game. What must hold for every input:
//  - the decoder never reads past the bytes it is given (ASan guards the fuzzer's buffer);
//  - a refused file leaves the record untouched and says why;
//  - an accepted file is exactly what our own writer produces for the values it read, since the
//    layout has no variable part (so nothing "almost right" slips through);
//  - through the game's own load, a refused file changes none of the values in Values, and an
//    accepted one sets exactly the seven saved values (a negative level index, which a
//    hand-edited file may hold, is played as the first level).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/shell/SA.h"
#include "game/shell/SaveFile.h"
#include "game/shell/Values.h"

using engine::Application;
using engine::Log;
using engine::LogLevel;

namespace {
namespace fs = std::filesystem;

// Values no file in the corpus holds, so a stray copy shows.
Data Sentinel() {
    Data d;
    d.privacyPolicyAccepted = true;
    d.currentLevel = 0x5eed;
    d.allLevels = -77;
    d.money = 424242;
    d.soundOn = false;
    d.hapticOn = false;
    d.firstStart = false;
    return d;
}

bool SameSaved(const Data& a, const Data& b) {
    return a.privacyPolicyAccepted == b.privacyPolicyAccepted && a.currentLevel == b.currentLevel &&
           a.allLevels == b.allLevels && a.money == b.money && a.soundOn == b.soundOn && a.hapticOn == b.hapticOn &&
           a.firstStart == b.firstStart;
}

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "fuzz_save_file: %s\n", what);
    std::abort();
}

std::string folder;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetEcho(LogLevel::Error, false);
    // tmpfs when there is one: the load path runs once per input.
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    folder = (base / ("valtoris-fuzz-save-" + std::to_string(::getpid()))).string();
    fs::create_directories(folder);
    Application::persistentDataPath = folder;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const Data sentinel = Sentinel();

    Data decoded = sentinel;
    std::string error;
    bool accepted = SaveFile::Decode(bytes, size, decoded, error);
    if (!accepted) {
        if (!SameSaved(decoded, sentinel)) Fault("a refused file changed the record");
        if (error.empty()) Fault("a refused file gave no reason");
    } else {
        SaveFile::Bytes again = SaveFile::Encode(decoded);
        if (size != again.size() || std::memcmp(bytes, again.data(), size) != 0)
            Fault("an accepted file differs from what the writer makes of its values");
    }

    // The same bytes through the game's own load, from a file.
    std::string path = SA::Hide::SavePath();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(bytes, 1, size, f);
        std::fclose(f);
    } else {
        Fault("cannot write the input file");
    }
    sentinel.ToValues();
    Values::neededTime = 3.5f;
    SA::Hide::Load();
    Data after = Data::FromValues();
    Data expected = accepted ? decoded : sentinel;
    if (!SameSaved(after, expected))
        Fault(accepted ? "an accepted file did not set its values" : "a refused file changed a value");
    if (Values::neededTime != 3.5f) Fault("the load touched an unsaved value");

    // Leave the folder as the next input expects it: no file, nothing kept aside, saving allowed.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove(entry.path(), ec);
    SA::Hide::Reset();
    Log::Clear();
    return 0;
}
