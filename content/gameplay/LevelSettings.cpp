/*
 * Turns the JSON settings of one object into typed values while keeping a single error message.
 * The typed reads go through get(), which notes the field name in asked_ and hands back the value;
 * an absent or refused field ends in the caller's fallback. Fail() stores a message only while
 * none is held, so reading can go on after a problem. RefuseUnread() compares the object's keys
 * with asked_, so it has to come after the last read.
 */
#include "LevelSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/math/Vec3.h"

using engine::Vec3;

namespace {
// A stream keeps six significant digits and drops trailing zeros, so a bound of 0.8f, about
// 0.800000012 as a double, prints as 0.8.
std::string Num(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}
}  // namespace

// Holds a reference, so the JSON must outlive the reader. Null counts as no settings: no error,
// and each read gives its fallback; an array or a string sets the error.
LevelSettings::LevelSettings(const nlohmann::json& settings) : settings_(settings), isObject_(settings.is_object()) {
    if (!isObject_ && !settings.is_null()) error_ = "settings: expected an object";
}

bool LevelSettings::Has(const std::string& field) const { return isObject_ && settings_.contains(field); }

const nlohmann::json* LevelSettings::get(const std::string& field) {
    // Noted even when the field is absent, so RefuseUnread() can list it among the known names.
    // Has() notes nothing: a field tested only that way is still refused.
    asked_.push_back(field);
    if (!Has(field)) return nullptr;
    return &settings_.at(field);
}

void LevelSettings::Fail(const std::string& field, const std::string& why) {
    if (error_.empty()) error_ = "settings." + field + ": " + why;
}

void LevelSettings::RefuseUnread() {
    if (!isObject_ || !error_.empty()) return;
    for (auto it = settings_.begin(); it != settings_.end(); ++it) {
        const std::string& key = it.key();
        if (!key.empty() && key[0] == '_') continue;
        if (std::find(asked_.begin(), asked_.end(), key) != asked_.end()) continue;
        std::string known;
        for (const std::string& a : asked_) known += (known.empty() ? "\"" : ", \"") + a + "\"";
        Fail(key, known.empty() ? "unknown setting; this kind has none" : "unknown setting; this kind has " + known);
        return;
    }
}

float LevelSettings::Number(const std::string& field, float fallback, float min, float max) {
    const nlohmann::json* v = get(field);
    if (!v) return fallback;
    // The type is tested first because get<double>() throws on a string. A field written as null
    // is present, so it is refused here, not defaulted.
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
        Fail(field, "expected a number");
        return fallback;
    }
    double d = v->get<double>();
    // Compared in float, as the bounds are: 0.8 in a file must pass a bound of 0.8f.
    // A number beyond float's range has no float to compare (the conversion is undefined).
    if (std::fabs(d) > std::numeric_limits<float>::max() || static_cast<float>(d) < min ||
        static_cast<float>(d) > max) {
        Fail(field, "expected a number from " + Num(min) + " to " + Num(max) + ", got " + Num(d));
        return fallback;
    }
    return static_cast<float>(d);
}

int LevelSettings::Integer(const std::string& field, int fallback, int min, int max) {
    const nlohmann::json* v = get(field);
    if (!v) return fallback;
    // 5.0 is stored as a floating-point number and so is refused, though whole.
    if (!v->is_number_integer()) {
        Fail(field, "expected an integer");
        return fallback;
    }
    // A number above long long's range arrives unsigned; read as long long it would wrap round.
    if (v->is_number_unsigned()) {
        unsigned long long u = v->get<unsigned long long>();
        // A negative max cast to unsigned would turn huge and let large values by, hence the sign
        // test. The lower bound is left to the signed test below: 0 with a min of 1 passes here
        // and fails there.
        if (max < 0 || u > static_cast<unsigned long long>(max)) {
            Fail(field, "expected an integer from " + std::to_string(min) + " to " + std::to_string(max) + ", got " +
                            std::to_string(u));
            return fallback;
        }
    }
    long long i = v->get<long long>();
    if (i < min || i > max) {
        Fail(field, "expected an integer from " + std::to_string(min) + " to " + std::to_string(max) + ", got " +
                        std::to_string(i));
        return fallback;
    }
    return static_cast<int>(i);
}

bool LevelSettings::Bool(const std::string& field, bool fallback) {
    const nlohmann::json* v = get(field);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        Fail(field, "expected true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::string LevelSettings::Word(const std::string& field, const std::string& fallback,
                                const std::vector<std::string>& allowed) {
    const nlohmann::json* v = get(field);
    if (!v) return fallback;
    std::string list;
    for (size_t i = 0; i < allowed.size(); ++i) list += (i ? ", \"" : "\"") + allowed[i] + "\"";
    if (!v->is_string()) {
        Fail(field, "expected one of " + list);
        return fallback;
    }
    std::string w = v->get<std::string>();
    for (auto& a : allowed)
        if (a == w) return w;
    Fail(field, "expected one of " + list + ", got \"" + w + "\"");
    return fallback;
}

Vec3 LevelSettings::Vector(const std::string& field, Vec3 fallback) {
    const nlohmann::json* v = get(field);
    if (!v) return fallback;
    if (!v->is_array() || v->size() != 3) {
        Fail(field, "expected three numbers [x, y, z]");
        return fallback;
    }
    // Filled apart from fallback, so one bad component returns the whole fallback and never a mix.
    Vec3 r;
    for (int i = 0; i < 3; ++i) {
        const auto& c = (*v)[static_cast<size_t>(i)];
        if (!c.is_number() || !std::isfinite(c.get<double>()) ||
            std::fabs(c.get<double>()) > std::numeric_limits<float>::max()) {
            Fail(field, "expected three numbers [x, y, z]");
            return fallback;
        }
        r[i] = c.get<float>();
    }
    return r;
}
