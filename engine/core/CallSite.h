#pragma once

namespace engine {

/// Where a call came from, taken as a default argument. The browser build's compiler has no
/// <source_location>, but it and the desktop compiler both give these built-ins.
struct CallSite {
    const char* file = "";
    const char* function = "";
    int line = 0;

    static constexpr CallSite Here(const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                                   int line = __builtin_LINE()) {
        return CallSite{file, function, line};
    }
};

}  // namespace engine
