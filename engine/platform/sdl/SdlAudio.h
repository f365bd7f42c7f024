#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/platform/Audio.h"

namespace engine {

/// The SDL audio device and a small mixer of pre-synthesised effects. Opened by SdlPlatform;
/// while open it is Audio::output. The device thread only reads the clips, which never change
/// after Open, and the voice slots, which are guarded by the device lock.
class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    /// Opens the default output device and synthesises every clip; false (and silent) when
    /// the machine has no audio device.
    bool Open();
    void Play(SoundCue cue, float pitch, float volume);

private:
    static void Callback(void* self, uint8_t* stream, int len);
    void Mix(float* out, int frames);

    struct Voice {
        int clip = -1;
        double position = 0;
        float step = 1, gain = 1;
    };
    uint32_t device_ = 0;
    int rate_ = 44100;
    std::array<std::vector<float>, static_cast<size_t>(SoundCue::Count)> clips_;
    std::array<Voice, 16> voices_{};
};

}  // namespace engine
