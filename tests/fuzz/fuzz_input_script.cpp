// Any bytes as an input script (--input FILE). What must hold for every input: the reader never
// crashes, hangs or throws; a refused script gets one message that starts with the file's name,
// is valid UTF-8 and names the entry or the file; an accepted one holds only events the game can
// replay - frames from 1, fingers 0 to 9, finite coordinates inside the window, known keys.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Utf8.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyCode.h"

using engine::InputEvent;
using engine::InputScript;
using engine::KeyCode;
using engine::Utf8;

namespace {
[[noreturn]] void Fault(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "fuzz_input_script: %s %s\n", what, detail.c_str());
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    InputScript script(720, 1280);
    std::string error;
    if (!script.Parse(text, "Fuzz.json", error)) {
        if (error.rfind("Fuzz.json: ", 0) != 0) Fault("a refusal does not start with the file name:", error);
        if (!Utf8::IsValid(error)) Fault("a refusal is not valid UTF-8");
        return 0;
    }
    long last = script.lastFrame();
    if (last < 0 || last > InputScript::kMaxFrame + 1) Fault("accepted a frame out of range");
    // Sample the frames the script names (all of them for a short one).
    std::vector<InputEvent> evs;
    for (long f = 1; f <= last && f <= 4096; ++f) script.EventsForFrame(f, evs);
    script.EventsForFrame(last, evs);
    for (const InputEvent& e : evs) {
        if (e.finger < 0 || e.finger > InputScript::kMaxFinger) Fault("accepted a finger out of range");
        if (!std::isfinite(e.x) || !std::isfinite(e.y) || e.x < 0 || e.x > 720 || e.y < 0 || e.y > 1280)
            Fault("accepted a position outside the window");
        bool key = e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp;
        if (key && e.key == KeyCode::None) Fault("accepted a key event without a key");
    }
    return 0;
}
