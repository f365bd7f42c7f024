/*
 * Turns a JSON array of input events into a list sorted by frame, then hands out the events of one
 * frame at a time. Load reads the file and passes its text to Parse, which checks each entry's
 * fields through Entry and builds the new list aside. That list replaces events_ only after the
 * last entry has passed, so a failed Load or Parse leaves the script empty and the reason in
 * error. EventsForFrame and lastFrame both depend on the order set by the sort at the end of
 * Parse.
 */
#include "InputScript.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Utf8.h"

namespace {
using json = nlohmann::json;

// One entry's fields, read strictly. Each reader returns "" or why the field is refused.
struct Entry {
    const json& e;
    // Writes out only on success. An absent optional field returns "" and leaves out alone, so the
    // caller's starting value serves as the default.
    std::string Integer(const char* field, long lo, long hi, long& out, bool required) const {
        auto it = e.find(field);
        if (it == e.end()) return required ? "is missing" : "";
        // The JSON library stores 3.0 as a floating-point number, so it is refused here even
        // though its value is whole.
        if (!it->is_number_integer()) return "must be a whole number";
        // Unsigned numbers above the signed range compare as out of range, not as wrapped.
        if (it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(hi))
            return "must be from " + std::to_string(lo) + " to " + std::to_string(hi);
        long long v = it->get<long long>();
        if (v < lo || v > hi) return "must be from " + std::to_string(lo) + " to " + std::to_string(hi);
        out = static_cast<long>(v);
        return {};
    }
    std::string Coordinate(const char* field, int extent, float& out) const {
        auto it = e.find(field);
        if (it == e.end()) return {};
        if (!it->is_number()) return "must be a number";
        double v = it->get<double>();
        // This limit holds even when extent is 0 and the window check below is skipped.
        if (!std::isfinite(v) || std::fabs(v) > 1e7) return "must be a finite number of pixels";
        // Both edges count as inside: with an extent of 800, 0 and 800 pass and 800.5 is refused.
        if (extent > 0 && (v < 0 || v > extent))
            return "must be inside the window, from 0 to " + std::to_string(extent) + " pixels";
        out = static_cast<float>(v);
        return {};
    }
};
}  // namespace

namespace engine {

bool InputScript::Load(const std::string& path, std::string& error) {
    std::string text, why;
    if (!BoundedJson::ReadFile(path, kMaxFileBytes, text, why)) {
        // Parse is not reached on this path, so the events of an earlier script have to be dropped
        // here.
        events_.clear();
        error = Utf8::Valid(path + ": " + why);
        return false;
    }
    return Parse(text, path, error);
}

bool InputScript::Parse(const std::string& text, const std::string& source, std::string& error) {
    // Clearing first means that each early return below leaves no events behind, rather than those
    // of the previous script.
    events_.clear();
    const std::string src = Utf8::Valid(source);
    json j;
    std::string why;
    if (!BoundedJson::Parse(text, j, why, 4)) {
        error = src + ": " + why;
        return false;
    }
    if (!j.is_array()) {
        error = src + ": not a JSON array of input events";
        return false;
    }
    std::vector<Timed> events;
    for (size_t i = 0; i < j.size(); ++i) {
        const json& e = j[i];
        const std::string at = src + ": entry " + std::to_string(i);
        // Returns false in every case, so a caller can set error and leave Parse in one statement.
        auto refuse = [&](const char* field, const std::string& reason) {
            error = at + ": field \"" + field + "\" " + reason;
            return false;
        };
        if (!e.is_object()) {
            error = at + ": not an object";
            return false;
        }
        Entry entry{e};
        long frame = 0, finger = 0;
        if (auto r = entry.Integer("frame", 1, kMaxFrame, frame, true); !r.empty()) return refuse("frame", r);
        auto kindIt = e.find("kind");
        if (kindIt == e.end()) return refuse("kind", "is missing");
        if (!kindIt->is_string()) return refuse("kind", "must be a string");
        const std::string& kind = kindIt->get_ref<const std::string&>();
        // Made anew for each entry, so nothing carries over from the one before; an absent x or y
        // keeps the value InputEvent starts with.
        InputEvent ev;
        if (auto r = entry.Integer("finger", 0, kMaxFinger, finger, false); !r.empty()) return refuse("finger", r);
        ev.finger = static_cast<int>(finger);
        if (auto r = entry.Coordinate("x", width_, ev.x); !r.empty()) return refuse("x", r);
        if (auto r = entry.Coordinate("y", height_, ev.y); !r.empty()) return refuse("y", r);
        // Run only for the key kinds. On failure error is already set, so the caller just returns
        // false.
        auto needKey = [&]() {
            auto k = e.find("key");
            if (k == e.end()) return refuse("key", "is missing");
            if (!k->is_string()) return refuse("key", "must be a key's name such as \"f\"");
            ev.key = KeyCodeFromName(k->get_ref<const std::string&>());
            if (ev.key == KeyCode::None) return refuse("key", "names no known key");
            return true;
        };
        using K = InputEvent::Kind;
        if (kind == "down" || kind == "move" || kind == "up") {
            ev.kind = kind == "down" ? K::FingerDown : kind == "move" ? K::FingerMove : K::FingerUp;
            events.push_back({frame, ev});
        } else if (kind == "tap") {
            ev.kind = K::FingerDown;
            // A tap at frame 10 becomes a down at 10 and an up at 11. The frame limit is checked
            // on the entry only, so the up of a tap at kMaxFrame lands one frame past it.
            events.push_back({frame, ev});
            ev.kind = K::FingerUp;
            events.push_back({frame + 1, ev});
        } else if (kind == "key_down" || kind == "key_up" || kind == "key") {
            if (!needKey()) return false;
            ev.kind = kind == "key_up" ? K::KeyUp : K::KeyDown;
            events.push_back({frame, ev});
            if (kind == "key") {
                ev.kind = K::KeyUp;
                events.push_back({frame + 1, ev});
            }
        } else {
            return refuse("kind", "must be down, move, up, tap, key_down, key_up or key");
        }
    }
    // Stability keeps events of one frame in file order, and the sort is needed even for a file in
    // frame order: a tap at 5 adds its up at 6 before a following entry at 5 is added.
    std::stable_sort(events.begin(), events.end(), [](const Timed& a, const Timed& b) { return a.frame < b.frame; });
    events_ = std::move(events);
    return true;
}

// Binary search finds the first event not earlier than frame, and the loop stops at the first
// later one. A frame without events adds nothing; out is never cleared here.
void InputScript::EventsForFrame(long frame, std::vector<InputEvent>& out) const {
    auto first =
        std::lower_bound(events_.begin(), events_.end(), frame, [](const Timed& t, long f) { return t.frame < f; });
    for (auto it = first; it != events_.end() && it->frame == frame; ++it) out.push_back(it->event);
}

// Frames start at 1, so 0 can only mean an empty script.
long InputScript::lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

}  // namespace engine
