#pragma once
#include <optional>
#include <string>
#include <vector>

/// Everything the command line can ask for.
struct Options {
    bool headless = false;
    std::string dataDir;  // "" = the user's data folder
    std::optional<unsigned long long> seed;
    long frames = -1;
    double seconds = -1;
    std::string inputFile;
    std::string reportFile;
    std::string traceFile;
    int autoplay = 0;        // levels the bot plays; 0 = off
    std::string player;      // --player: how the bot chooses; "" = the autopilot
    double sprintTaps = -1;  // --sprint-taps: the bot's taps a second in the sprint; -1 = as fast as it can
    std::string screenshotFile;
    long atFrame = -1;
    int width = 720, height = 1280;
    bool sizeGiven = false;
    bool dev = false;
    bool gallery = false;
    std::string variant;
    bool checkLevels = false;
    std::vector<std::string> checkLevelFiles;  // --check-levels FILE...; empty = the shipped levels
    std::string levelFile;                     // --level FILE: play this one level file; "" = the shipped levels
    bool watch = false;                        // --watch: restart the --level file's level whenever it changes
    bool help = false;
    int generateLevels = 0;  // --generate-levels N: write N generated levels; 0 = off
    std::string outDir;      // --out DIR: where they go
    int firstLevel = 13;     // --first K: the number of the first one
    int candidates = 0;      // --candidates M: candidates tried at most; 0 = 20 a level
};

/// Parses argv. On a bad argument returns false with a message for standard error.
bool ParseCommandLine(int argc, char** argv, Options& out, std::string& error);
const char* UsageText();
