#pragma once
// The names a numbered level goes by, in one place: the file it is read from ("Level3.json"),
// its template ("Level3"), and the resource that template is registered as and the level
// spawner loads ("Levels/Level3").
#include <string>

class LevelNames {
public:
    /// What every level file's name starts and ends with.
    static constexpr const char* kFilePrefix = "Level";
    static constexpr const char* kFileSuffix = ".json";

    static std::string Template(int number) { return kFilePrefix + std::to_string(number); }
    static std::string File(int number) { return Template(number) + kFileSuffix; }
    static std::string Resource(int number) { return "Levels/" + Template(number); }
};
