#pragma once
// What a player sees when a level file of the game was refused at start-up: a plain screen that
// says which file and which field, instead of an empty world with a character running on the
// spot. It replaces the loading scene; nothing else of the game starts.
#include <string>
#include <vector>

class RefusedLevelsScreen {
public:
    /// Builds the screen into the scene being built, one paragraph per problem.
    static void Build(const std::vector<std::string>& problems);
};
