/*
 * Plays synthesised effects by mixing them in software into one mono float stream. Open renders
 * each cue once, then installs Play as the engine's sound output. Play only fills a voice slot;
 * the device thread later turns the slots into samples through Callback and Mix. When no device
 * opens, Open returns false before touching the hook.
 */
#include "SdlAudio.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "SoundSynth.h"
#include "engine/core/Log.h"

namespace engine {

SdlAudio::~SdlAudio() {
    // The hook goes first so no new Play arrives through it; closing the device then stops the
    // callback before the voices and clips are destroyed.
    if (device_) {
        Audio::output = nullptr;
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

namespace {
// Whether this machine has any sound output at all. Without one, asking SDL would only make the
// sound libraries print their failures on the terminal.
bool SoundOutputLikely() {
    std::error_code ec;
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        std::string r = run;
        if (std::filesystem::exists(r + "/pulse/native", ec) || std::filesystem::exists(r + "/pipewire-0", ec))
            return true;
    }
    return false;
}
}  // namespace

bool SdlAudio::Open() {
    if (!SoundOutputLikely()) {
        Log::Info("Audio: no sound device on this machine, playing silently");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("Audio: no sound device (") + SDL_GetError() + "), playing silently");
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        Log::Info(std::string("Audio: no sound device (") + SDL_GetError() + "), playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device may grant another rate than 44100; rendering at the granted one keeps pitch 1 at
    // one clip sample per frame.
    rate_ = have.freq;
    for (size_t i = 0; i < clips_.size(); ++i) clips_[i] = SoundSynth::Render(static_cast<SoundCue>(i), rate_);
    Audio::output = [this](SoundCue c, float pitch, float volume) { Play(c, pitch, volume); };
    // SDL opens devices paused, so the callback first runs after this, with the clips ready.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::Play(SoundCue cue, float pitch, float volume) {
    int clip = static_cast<int>(cue);
    if (!device_ || clip < 0 || clip >= static_cast<int>(clips_.size())) return;
    SDL_LockAudioDevice(device_);
    // A free slot, else the voice nearest its end gives way.
    Voice* slot = nullptr;
    double bestLeft = 1e30;
    for (Voice& v : voices_) {
        if (v.clip < 0) {
            slot = &v;
            break;
        }
        // Output frames left at this voice's speed: 44100 samples at position 22050 with step 2
        // leave 11025.
        double left = (clips_[static_cast<size_t>(v.clip)].size() - v.position) / v.step;
        if (left < bestLeft) {
            bestLeft = left;
            slot = &v;
        }
    }
    // Pitch becomes the step, so 2 plays twice as fast and an octave higher.
    if (slot) *slot = Voice{clip, 0.0, pitch, volume};
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Callback(void* self, uint8_t* stream, int len) {
    static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

void SdlAudio::Mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames));
    for (Voice& v : voices_) {
        if (v.clip < 0) continue;
        const std::vector<float>& c = clips_[static_cast<size_t>(v.clip)];
        for (int i = 0; i < frames; ++i) {
            size_t p = static_cast<size_t>(v.position);
            // Interpolation reads p + 1, so a voice ends on reaching its last sample, and an empty
            // clip frees its slot at once.
            if (p + 1 >= c.size()) {
                v.clip = -1;
                break;
            }
            float f = static_cast<float>(v.position - p);
            out[i] += (c[p] + (c[p + 1] - c[p]) * f) * v.gain;
            v.position += v.step;
        }
    }
    // Overlapping voices can sum past full scale, so the total is clamped to -1..1.
    for (int i = 0; i < frames; ++i) out[i] = out[i] > 1.0f ? 1.0f : (out[i] < -1.0f ? -1.0f : out[i]);
}

}  // namespace engine
