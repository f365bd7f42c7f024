/*
 * Plays sound effects from memory through OpenAL. Opening renders each cue once to 16-bit mono
 * samples, uploads them to buffers indexed by the cue's number and creates a fixed pool of
 * sources; playing then only points a source at a ready buffer. Audio::output is set as the last
 * step of a successful Open and cleared on destruction, because its handler captures this object.
 * Builds without Emscripten get stubs that play nothing.
 */
#include "WebAudio.h"

#include <algorithm>
#include <cstdint>

#if defined(__EMSCRIPTEN__)
#include <AL/al.h>
#include <AL/alc.h>

#include "engine/platform/sdl/SoundSynth.h"
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)
namespace {
constexpr int kRate = 44100;
constexpr int kVoices = 16;
}  // namespace

WebAudio::~WebAudio() {
    // The handler goes first. Sources go before buffers, since OpenAL refuses to delete a buffer
    // still attached to a source, and both need the context.
    if (Audio::output) Audio::output = nullptr;
    if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool WebAudio::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return false;
    device_ = device;
    ALCcontext* context = alcCreateContext(device, nullptr);
    // The device is already stored, so the destructor still closes it.
    if (!context) return false;
    context_ = context;
    alcMakeContextCurrent(context);
    size_t count = static_cast<size_t>(SoundCue::Count);
    buffers_.resize(count);
    alGenBuffers(static_cast<ALsizei>(count), buffers_.data());
    std::vector<int16_t> pcm;
    for (size_t i = 0; i < count; ++i) {
        std::vector<float> clip = SoundSynth::Render(static_cast<SoundCue>(i), kRate);
        pcm.resize(std::max<size_t>(clip.size(), 1));
        for (size_t s = 0; s < clip.size(); ++s)
            pcm[s] = static_cast<int16_t>(std::clamp(clip[s], -1.0f, 1.0f) * 32767.0f);
        alBufferData(buffers_[i], AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     kRate);
    }
    sources_.resize(kVoices);
    alGenSources(kVoices, sources_.data());
    // An error stays recorded until it is read, so this one check covers the buffers, the uploads
    // and the sources.
    if (alGetError() != AL_NO_ERROR) return false;
    Audio::output = [this](SoundCue cue, float pitch, float volume) { Play(cue, pitch, volume); };
    return true;
}

void WebAudio::Play(SoundCue cue, float pitch, float volume) {
    size_t clip = static_cast<size_t>(cue);
    if (clip >= buffers_.size() || sources_.empty()) return;
    // The oldest voice is reused when all are busy: a new effect matters more than a fading one.
    ALuint source = sources_[next_];
    next_ = (next_ + 1) % sources_.size();
    // OpenAL rejects a new buffer on a playing source, so it is stopped first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers_[clip]));
    alSourcef(source, AL_PITCH, std::clamp(pitch, 0.5f, 2.0f));
    alSourcef(source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    alSourcePlay(source);
}

void WebAudio::SetSuspended(bool suspended) {
    // The listener's gain scales the whole mix, so each voice keeps its own volume.
    if (context_) alListenerf(AL_GAIN, suspended ? 0.0f : 1.0f);
}
#else
WebAudio::~WebAudio() = default;
bool WebAudio::Open() { return false; }
void WebAudio::Play(SoundCue, float, float) {}
void WebAudio::SetSuspended(bool) {}
#endif

}  // namespace engine
