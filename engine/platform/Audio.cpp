/*
 * Counts an unmuted cue, then hands it to the installed output, if any, with pitch and volume
 * clamped to range.
 */
#include "Audio.h"

#include <algorithm>

namespace engine {

void Audio::Play(SoundCue cue, float pitch) {
    if (mute || cue == SoundCue::Count) return;
    ++played_[static_cast<size_t>(cue)];
    if (output) output(cue, std::clamp(pitch, 0.5f, 2.0f), std::clamp(volume, 0.0f, 1.0f));
}

void Audio::Reset() { state = {}; }

const char* Audio::Name(SoundCue cue) {
    // Order must match SoundCue; Count, one past the last, gives "none".
    static const char* names[] = {"tap", "human",  "blow",           "floor_burst", "portal", "sprint_tap",
                                  "hit", "bounce", "final_platform", "win",         "lose"};
    size_t i = static_cast<size_t>(cue);
    return i < std::size(names) ? names[i] : "none";
}

}  // namespace engine
