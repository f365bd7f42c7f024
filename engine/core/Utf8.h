#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

/// Text that leaves the process (the run report, the event log, messages on standard error)
/// must be valid UTF-8: a JSON writer refuses anything else, and a terminal shows garbage.
/// Bytes arrive unchecked from file names, environment variables and parser messages, so
/// every such text passes through here on its way out.
class Utf8 {
public:
    Utf8() = delete;
    /// True when text is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
    static bool IsValid(std::string_view text);
    /// The text with every ill-formed byte replaced by U+FFFD; valid text comes back unchanged.
    static std::string Valid(std::string_view text);
    /// Makes every string in value (keys included) valid, in place, however deep.
    static void Repair(nlohmann::json& value);
};

}  // namespace engine
