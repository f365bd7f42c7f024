#include "InputScript.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

bool InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream f(path);
    if (!f) {
        error = path + ": cannot be opened";
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return Parse(ss.str(), path, error);
}

bool InputScript::Parse(const std::string& text, const std::string& src, std::string& error) {
    events_.clear();
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) {
        error = src + ": not a JSON array of input events";
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        std::string at = src + ": entry " + std::to_string(i);
        if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<long>() < 1) {
            error = at + ": field \"frame\" must be an integer of at least 1";
            return false;
        }
        if (!e.contains("kind") || !e["kind"].is_string()) {
            error = at + ": field \"kind\" is missing";
            return false;
        }
        long frame = e["frame"].get<long>();
        std::string kind = e["kind"].get<std::string>();
        InputEvent ev;
        ev.finger = e.value("finger", 0);
        auto num = [&](const char* k, float& out) {
            if (!e.contains(k)) return true;
            if (!e[k].is_number()) return false;
            out = e[k].get<float>();
            return true;
        };
        if (!num("x", ev.x) || !num("y", ev.y)) {
            error = at + ": fields \"x\" and \"y\" must be numbers";
            return false;
        }
        auto needKey = [&]() {
            ev.key = KeyCodeFromName(e.value("key", ""));
            if (ev.key == KeyCode::None) error = at + ": field \"key\" names no known key";
            return ev.key != KeyCode::None;
        };
        using K = InputEvent::Kind;
        if (kind == "down" || kind == "move" || kind == "up") {
            ev.kind = kind == "down" ? K::FingerDown : kind == "move" ? K::FingerMove : K::FingerUp;
            events_.push_back({frame, ev});
        } else if (kind == "tap") {
            ev.kind = K::FingerDown;
            events_.push_back({frame, ev});
            ev.kind = K::FingerUp;
            events_.push_back({frame + 1, ev});
        } else if (kind == "key_down" || kind == "key_up" || kind == "key") {
            if (!needKey()) return false;
            ev.kind = kind == "key_up" ? K::KeyUp : K::KeyDown;
            events_.push_back({frame, ev});
            if (kind == "key") {
                ev.kind = K::KeyUp;
                events_.push_back({frame + 1, ev});
            }
        } else {
            error = at + ": field \"kind\" must be down, move, up, tap, key_down, key_up or key";
            return false;
        }
    }
    return true;
}

void InputScript::EventsForFrame(long frame, std::vector<InputEvent>& out) const {
    for (const auto& t : events_)
        if (t.frame == frame) out.push_back(t.event);
}

long InputScript::lastFrame() const {
    long m = 0;
    for (const auto& t : events_) m = std::max(m, t.frame);
    return m;
}

}  // namespace engine
