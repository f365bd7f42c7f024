/*
 * Takes a snapshot of the static progress fields in Values as JSON and changes none of them.
 */
#include "ContentReport.h"

#include "game/shell/Values.h"

nlohmann::json ContentReportValues() {
    // Each entry has to stay a pair that starts with a string, otherwise the JSON library builds
    // an array instead of an object.
    return {{"privacyPolicyAccepted", Values::privacyPolicyAccepted},
            {"currentLevel", Values::currentLevel},
            {"allLevels", Values::allLevels},
            {"money", Values::money},
            {"soundOn", Values::soundOn},
            {"hapticOn", Values::hapticOn},
            {"firstStart", Values::firstStart}};
}
