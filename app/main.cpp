#include <cstdio>
#include <exception>

#include "CommandLine.h"
#include "GameRunner.h"
#include "engine/core/Utf8.h"

using engine::Utf8;

int main(int argc, char** argv) {
    // Every bad input is answered where it is read; this is the last line of defence, so that
    // a fault we did not foresee still ends with a message and a status instead of an abort.
    try {
        Options options;
        std::string error;
        if (!ParseCommandLine(argc, argv, options, error)) {
            std::fprintf(stderr, "valtoris: %s\n%s", Utf8::Valid(error).c_str(), UsageText());
            return 2;
        }
        if (options.help) {
            std::printf("%s", UsageText());
            return 0;
        }
        return RunGame(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "valtoris: internal error: %s\n", Utf8::Valid(e.what()).c_str());
    } catch (...) {
        std::fprintf(stderr, "valtoris: internal error\n");
    }
    return 1;
}
