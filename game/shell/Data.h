#pragma once
// The record the save file holds, built only while saving or loading. Its fields are in file
// order. The three dictionaries are part of the record's layout but this game never fills
// them: they are always written as null, and whatever a file holds there is not read.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct Data {
    bool privacyPolicyAccepted = false;
    int32_t currentLevel = 0;
    int32_t allLevels = 0;
    int32_t money = 0;
    std::optional<std::map<std::string, bool>> skins;
    std::optional<std::map<std::string, std::string>> select;
    std::optional<std::map<std::string, int32_t>> watch;
    bool soundOn = true;
    bool hapticOn = true;
    bool firstStart = true;

    /// The seven saved values.
    static Data FromValues();
    /// Copies the seven saved values into Values.
    void ToValues() const;
};
