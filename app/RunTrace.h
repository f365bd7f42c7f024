#pragma once
// Where each level of a run ended: the character's place along and across the track, and the
// health it had a few units before, as the level check wants to tell a designer where a player
// died. It looks at the scene once a frame, like the bot, and changes nothing.
#include <nlohmann/json.hpp>
#include <vector>

class RunTrace {
public:
    struct End {
        int number = 0;
        float distance = 0.0f, lateral = 0.0f;
        /// Health a few units before the end (what the character met the last object with).
        int healthBefore = 0;
        /// Health when the sprint began (-1: never reached), the enemy's speed when it flew
        /// off, and the multiplier of the platform it landed on (0: none).
        int sprintHealth = -1;
        float launchSpeed = 0.0f, multiplier = 0.0f;
        /// Every health change of the attempt with where along the track it happened.
        std::vector<std::pair<float, int>> healthByDistance;
    };
    /// Call once a frame.
    static void Look();
    static const std::vector<End>& Ends();
    /// The ends as the run report's "ends" list.
    static nlohmann::json Json();
    /// How far before the end the health is read.
    static constexpr float kBefore = 3.0f;
};
