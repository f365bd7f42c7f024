#pragma once
// The level facade: the one entry point through which the game starts a level, ends it as won
// or lost, advances and names it, sends the app and progression events that report it, plays
// haptic pulses under the cool-down, reloads scenes behind the fade, and a few small helpers.
// It has no instances and no state of its own; it works on Values and reaches other components
// through ShellLinks. SA::Hide holds the running flag and the save file.
#include <functional>
#include <string>

#include "engine/math/Rgba.h"
#include "services/Services.h"

using engine::Rgba;

class SA {
public:
    SA() = delete;

    enum class EventType { LevelFinish = 0, FirstTimeStart = 1 };

    struct Hide {
        Hide() = delete;
        /// The facade's running state, as a fresh process has it; Reset puts it back with `= {}`.
        struct State {
            bool isGame = false;
            int saveFailures = 0;
            /// Set when nothing may write the save: an unreadable save file that could not be
            /// moved aside (so the player's old progress stays recoverable), or a data folder
            /// another game holds (so the two never write over each other's progress). The
            /// reason goes into every warning.
            std::string saveRefused;
        };
        static State state;
        /// True while a level is being played.
        static constexpr bool& isGame = state.isGame;
        /// Saves that did not reach the disk in this process (the run report's save_failures).
        static constexpr int& saveFailures = state.saveFailures;
        /// Sends "FIRST" once per fresh install, then clears Values::firstStart (unsaved).
        static void CheckFirstStart();
        /// Writes the seven saved values to the save file, replacing it whole. A save that fails
        /// logs a warning and counts in saveFailures; the game plays on from memory.
        static void Save();
        /// Reads the save file, if there is one, into Values. A file that does not parse
        /// changes no value; it is kept aside with a warning so no save overwrites it.
        static void Load();
        /// The save file's path: the persistent-data folder followed by saveDataFileName.
        static std::string SavePath();
        /// From now on no save is written: each counts in saveFailures and warns with `why`
        /// (a data folder another game holds).
        static void RefuseSaves(const std::string& why);
        /// Clears the running flag, the refusal to save and the failure count (between tests).
        static void Reset();
    };

    static bool IsGame();
    /// Sets the running flag and returns it.
    static bool IsGame(bool ready);
    /// Starts the level in play: progression start, prompt off, the character runs, the camera
    /// follows, the game screen opens, "FIRST" on a fresh install, the running flag set.
    /// There is no guard: called while a level runs it repeats every step.
    static void StartGame();
    /// Ends the level: log line, running flag cleared, outcome stored, the game screen's end
    /// routine started (it waits `delay` real seconds), the level events sent at once, and the
    /// result recorded for the run report. No guard either.
    static void End(bool levelWin, float delay);
    /// Next level index, then a save. The index stops at the largest int rather than wrapping.
    static void AddLevel();
    static int GetLevel();
    /// The number the player sees for the level in play: currentLevel + 1, where a negative
    /// index counts as 0 and the largest index shows as itself instead of wrapping negative.
    /// The level caption, the progression events and the run report all use it.
    static int LevelNumber();
    /// "LEVEL 1" for level index 0.
    static std::string GetLevelText();
    static void SendEvents(EventType eventType, int level);
    /// One pulse when the device has haptics, the player allows them and the cool-down is open.
    static void PlayHaptic(HapticKind kind);
    static void SetFill(float fill);
    static void Stages(int stagesCount);
    static void ActivateNextStage();
    /// Fades the screen out, then loads scene `scene` (-1: the active scene) or, when an action
    /// is given, runs only that action.
    static void LoadScene(int scene, std::function<void()> action = nullptr);
    /// A size factor for screens taller than 1:2.
    static float CameraScale();
    static Rgba GetColor(Rgba color, float alpha);
    /// Hue in degrees, saturation, value and alpha in percent.
    static Rgba GetColor(float h, float s, float v, float alpha);
    static bool isPlayMode();
};

inline SA::Hide::State SA::Hide::state;
