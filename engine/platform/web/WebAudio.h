#pragma once
#include <vector>

#include "engine/platform/Audio.h"

namespace engine {

/// Sound effects through OpenAL, which Emscripten runs on Web Audio: every clip synthesised once
/// into a buffer, played on a small pool of sources. While open it is Audio::output. The
/// browser keeps audio suspended until the first touch or click on the page; Emscripten resumes
/// it then.
class WebAudio {
public:
    WebAudio() = default;
    ~WebAudio();
    /// False (and silent) when the browser offers no audio.
    bool Open();
    void Play(SoundCue cue, float pitch, float volume);
    /// Silences (and brings back) everything at once, for a hidden page.
    void SetSuspended(bool suspended);

private:
    [[maybe_unused]] void* device_ = nullptr;  // used only in the browser build
    [[maybe_unused]] void* context_ = nullptr;
    std::vector<unsigned> buffers_;
    std::vector<unsigned> sources_;
    [[maybe_unused]] size_t next_ = 0;
};

}  // namespace engine
