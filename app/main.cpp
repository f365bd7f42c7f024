#include <cstdio>

#include "CommandLine.h"
#include "GameRunner.h"

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "valtoris: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options.help) {
        std::printf("%s", UsageText());
        return 0;
    }
    return RunGame(options);
}
