#pragma once
// The command line as the game's main receives it, for tests of its flags: the program's name
// first, then the arguments as given.
#include <string>
#include <vector>

#include "app/CommandLine.h"

inline bool ParseArgs(std::vector<std::string> args, Options& o, std::string& error) {
    args.insert(args.begin(), "valtoris");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, error);
}
