#pragma once
// The players no skilled person would be, as touch scripts for `--input`: they reach the game
// through the ordinary input path, like a finger on the glass. The level check plays each level
// with each of them: a level a player who only taps, or who holds a finger still, can win is no
// game from the second level on.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class BaselinePlayers {
public:
    struct Player {
        /// "tap", "hold", "drag_left", "drag_right", "random".
        std::string name;
        /// For the random player: the seed of its drags; 0 for the others.
        unsigned long long seed = 0;
        /// The touch script (an InputScript array).
        nlohmann::json script;
    };

    /// One tap to start, and nothing else.
    static Player TapOnly();
    /// A tap to start, then a finger put down in the middle of the screen and held still.
    static Player HeldStill();
    /// A tap to start, then a short drag to one side (-1 left, +1 right), and the finger held.
    static Player DragAndHold(int side);
    /// A tap to start, then drags of random length and direction with pauses, from the seed.
    static Player RandomDrags(unsigned long long seed);
    /// Every baseline: the three fixed ones, both drags and `randomSeeds` random players.
    static std::vector<Player> All(int randomSeeds);

    /// Screen size the scripts are written for (the headless default).
    static constexpr float kWidth = 720.0f, kHeight = 1280.0f;
    /// Frames of the scripts: enough for any level to end.
    static constexpr long kFrames = 60 * 150;
};
