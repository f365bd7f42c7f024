#pragma once
#include <array>
#include <functional>

namespace engine {

/// The short effects the game plays. Each is synthesised by the desktop backend's own code;
/// nothing is loaded from files.
enum class SoundCue {
    Tap,
    HumanCollected,
    BuildingBlow,
    FloorBurst,
    Portal,
    SprintTap,
    Hit,
    Bounce,
    FinalPlatform,
    Win,
    Lose,
    Count
};

/// Plays sound effects. Game code calls Play; the desktop backend installs `output` when it
/// opened an audio device, so headless runs stay silent. `mute` is the game's sound option,
/// written by the game (the engine knows nothing of its settings). Static, process-wide.
class Audio {
public:
    /// The values below and the play counts, at their defaults; Reset puts them back with `= {}`.
    struct State {
        bool mute = false;
        float volume = 0.8f;
        std::array<int, static_cast<size_t>(SoundCue::Count)> played{};
        /// The backend's player; the backend that opened a device sets it and clears it as it
        /// closes, and the reset drops it so no call reaches a device that is gone.
        std::function<void(SoundCue, float pitch, float volume)> output;
    };
    static State state;

    /// True silences every effect from the next Play on.
    static constexpr bool& mute = state.mute;
    /// Master volume 0..1.
    static constexpr float& volume = state.volume;
    /// Plays one effect now unless muted; pitch multiplies its frequencies (0.5..2).
    static void Play(SoundCue cue, float pitch = 1.0f);
    /// Effects played (not muted) since the last Reset, per cue; tests read it.
    static int PlayedCount(SoundCue cue) { return played_[static_cast<size_t>(cue)]; }
    /// Set by the backend that can make sound; called on the main thread.
    static constexpr std::function<void(SoundCue, float pitch, float volume)>& output = state.output;
    static void Reset();
    static const char* Name(SoundCue cue);

private:
    static constexpr std::array<int, static_cast<size_t>(SoundCue::Count)>& played_ = state.played;
};
inline Audio::State Audio::state;

}  // namespace engine
