#include "BoundedJson.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "Utf8.h"

namespace engine {

namespace {
// Closes the descriptor on every way out.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}
}  // namespace

bool BoundedJson::ReadFile(const std::string& path, size_t maxBytes, std::string& text, std::string& why) {
    text.clear();
    if (path.empty()) {
        why = "is an empty path";
        return false;
    }
    // Non-blocking, so that a FIFO without a writer is refused at once instead of hanging the
    // start-up; the type is checked on the open descriptor, so nothing can swap the file between
    // the check and the read.
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (f.fd < 0) {
        why = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) {
        why = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = KindOf(st.st_mode);
        return false;
    }
    auto tooLarge = [&] {
        why = "is larger than " + std::to_string(maxBytes) + " bytes, the limit for this file";
        return false;
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    // The size can change under us (a file still being written): read at most one byte past the
    // limit, whatever fstat said.
    text.resize(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    while (true) {
        if (got == text.size()) {
            if (text.size() > maxBytes) break;
            text.resize(std::min(maxBytes + 1, text.size() * 2 + 4096));
        }
        ssize_t n = ::read(f.fd, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::string("cannot be read (") + std::strerror(errno) + ")";
            text.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got > maxBytes) {
        text.clear();
        return tooLarge();
    }
    text.resize(got);
    return true;
}

int BoundedJson::NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

bool BoundedJson::Parse(std::string_view text, nlohmann::json& out, std::string& why, int maxDepth) {
    if (NestingDepth(text, maxDepth) > maxDepth) {
        why = "nests arrays and objects deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    out = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!out.is_discarded()) return true;
    // Parse once more to let the parser say where; its message names the byte, which may be
    // any byte of the file, so it is made valid UTF-8 before it goes anywhere.
    try {
        nlohmann::json probe = nlohmann::json::parse(text.begin(), text.end());
        (void)probe;
    } catch (const nlohmann::json::exception& e) {  // a number too large to hold is out_of_range
        why = Utf8::Valid(std::string("is not valid JSON (") + e.what() + ")");
        return false;
    }
    why = "is not valid JSON";
    return false;
}

namespace {
// Where the parser is in the document, to name a duplicate key's place.
struct Level {
    bool object = false;
    long index = -1;  // arrays: the element being read
    std::string key;  // objects: the key being read
    std::vector<std::string> keys;
};

std::string PlaceOf(const std::vector<Level>& stack) {
    std::string place;
    for (const Level& l : stack) {
        if (l.object) {
            if (!place.empty()) place += '.';
            place += l.key;
        } else if (l.index >= 0) {
            place += '[';
            place += std::to_string(l.index);
            place += ']';
        }
    }
    return place;
}
}  // namespace

bool BoundedJson::ParseStrict(std::string_view text, nlohmann::json& out, std::string& why, int maxDepth) {
    // A NUL is never part of JSON text (inside a string it must be written \u0000).
    if (size_t nul = text.find('\0'); nul != std::string_view::npos) {
        why = "holds a NUL byte at byte " + std::to_string(nul) + "; a JSON file is text";
        return false;
    }
    if (NestingDepth(text, maxDepth) > maxDepth) {
        why = "nests arrays and objects deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    std::vector<Level> stack;
    std::string duplicate;
    auto enter = [&](bool object) {
        if (!stack.empty() && !stack.back().object) ++stack.back().index;
        stack.push_back(Level{object, -1, {}, {}});
    };
    nlohmann::json::parser_callback_t watch = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        switch (event) {
            case E::object_start:
                enter(true);
                break;
            case E::array_start:
                enter(false);
                break;
            case E::object_end:
            case E::array_end:
                if (!stack.empty()) stack.pop_back();
                break;
            case E::key:
                if (!stack.empty() && parsed.is_string()) {
                    Level& l = stack.back();
                    l.key = parsed.get<std::string>();
                    if (duplicate.empty() && std::find(l.keys.begin(), l.keys.end(), l.key) != l.keys.end())
                        duplicate = PlaceOf(stack);
                    l.keys.push_back(l.key);
                }
                break;
            case E::value:
                if (!stack.empty() && !stack.back().object) ++stack.back().index;
                break;
        }
        return true;
    };
    out = nlohmann::json::parse(text.begin(), text.end(), watch, false);
    if (out.is_discarded()) return Parse(text, out, why, maxDepth);
    if (!duplicate.empty()) {
        why = Utf8::Valid(duplicate + ": is written twice in one object; write each key once");
        out = nullptr;
        return false;
    }
    return true;
}

bool BoundedJson::Load(const std::string& path, size_t maxBytes, nlohmann::json& out, std::string& why, int maxDepth) {
    std::string text;
    return ReadFile(path, maxBytes, text, why) && Parse(text, out, why, maxDepth);
}

}  // namespace engine
