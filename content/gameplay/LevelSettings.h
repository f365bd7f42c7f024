#pragma once
// Reads the "settings" object of one level object, field by field, with defaults and ranges.
// The first problem is kept as a message that names the field ("settings.value: expected an
// integer from 1 to 10, got 0"); later reads still return their defaults, so a factory can read
// everything and then check ok() once.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"

using engine::Vec3;

class LevelSettings {
public:
    explicit LevelSettings(const nlohmann::json& settings);

    /// A number in [min, max]; the default when the field is absent.
    float Number(const std::string& field, float fallback, float min, float max);
    /// An integer in [min, max]; the default when the field is absent.
    int Integer(const std::string& field, int fallback, int min, int max);
    bool Bool(const std::string& field, bool fallback);
    /// One of the allowed words; the default when the field is absent.
    std::string Word(const std::string& field, const std::string& fallback, const std::vector<std::string>& allowed);
    /// Three numbers [x, y, z].
    Vec3 Vector(const std::string& field, Vec3 fallback);
    /// True when the field is present (any type).
    bool Has(const std::string& field) const;
    /// The field as written, or nullptr when absent; for settings of a shape of their own.
    const nlohmann::json* Raw(const std::string& field) { return get(field); }

    bool ok() const { return error_.empty(); }
    /// The first problem, or "".
    const std::string& error() const { return error_; }
    /// Records a problem found by the caller (the first one wins).
    void Fail(const std::string& field, const std::string& why);
    /// Refuses the first field no read asked for (comments, starting with "_", aside): a typo
    /// such as "opp" or "helth" would otherwise play silently as the default.
    void RefuseUnread();

private:
    const nlohmann::json* get(const std::string& field);
    const nlohmann::json& settings_;
    bool isObject_;
    std::string error_;
    std::vector<std::string> asked_;
};
