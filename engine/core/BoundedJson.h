#pragma once
// Every JSON file the game reads comes from outside (a designer, a test script, a hand-edited
// settings file, a damaged download), so it is read one way: the file must be a regular file
// no larger than the caller's limit, and its nesting no deeper than a small fixed depth. Both
// are checked before a value is built, so a huge or deeply nested file is refused quickly and
// in bounded memory and stack, never read to the end or recursed through.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class BoundedJson {
public:
    BoundedJson() = delete;

    /// Deepest nesting of arrays and objects accepted anywhere (a level file needs four).
    static constexpr int kMaxDepth = 32;

    /// Reads the file at path into text. Refuses (false, with why) a path that is missing,
    /// unreadable, a symbolic-link loop, a directory, FIFO, device or socket, or a file larger
    /// than maxBytes. Never blocks on a FIFO and never reads more than maxBytes + 1 bytes.
    /// `why` says what is wrong without naming the file ("is a directory, not a file").
    static bool ReadFile(const std::string& path, size_t maxBytes, std::string& text, std::string& why);

    /// Parses text, refusing nesting deeper than maxDepth before anything is built. On failure
    /// `why` is valid UTF-8 and says where ("is not valid JSON (...)", "nests deeper than 32 levels").
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& why, int maxDepth = kMaxDepth);

    /// Parse, and refuse besides what a hand-written file must never hold but the parser would
    /// let through: a key written twice in one object (the parser keeps the last, so the first
    /// is silently lost), and a NUL byte anywhere (text after it, or a trailing one). `why`
    /// names the key's place ("objects[3].kind: is written twice in one object").
    static bool ParseStrict(std::string_view text, nlohmann::json& out, std::string& why, int maxDepth = kMaxDepth);

    /// ReadFile then Parse.
    static bool Load(const std::string& path, size_t maxBytes, nlohmann::json& out, std::string& why,
                     int maxDepth = kMaxDepth);

    /// The depth of the deepest nesting in text, counting brackets outside strings; stops
    /// counting once it passes limit. Text that is not JSON gives some number; Parse judges it.
    static int NestingDepth(std::string_view text, int limit);
};

}  // namespace engine
