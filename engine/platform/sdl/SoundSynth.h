#pragma once
#include <vector>

#include "engine/platform/Audio.h"

namespace engine {

/// Makes the samples of each sound effect from a few oscillators, noise and envelopes: no
/// files, no outside sounds. Mono floats in -1..1.
class SoundSynth {
public:
    /// The whole effect at the given sample rate; peaks stay within 0.6 so effects can overlap.
    static std::vector<float> Render(SoundCue cue, int sampleRate);
};

}  // namespace engine
