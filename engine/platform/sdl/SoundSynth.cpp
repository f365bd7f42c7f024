/*
 * Synthesises each sound cue as mono float samples from layered tones and filtered noise, with no
 * audio files. Render picks the layers for a cue, Writer adds each one into a shared buffer that
 * grows as needed, and a final pass lowers the peak if it is too high. The noise seed is fixed, so
 * the same cue and rate give the same samples on each call.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {
constexpr float kTau = 6.28318530718f;

// Writes into the caller's vector by reference, so that vector must outlive it. Layers add up, and
// their order affects only which noise values a layer draws.
struct Writer {
    std::vector<float>& out;
    int rate;
    uint32_t noise = 0x12345678u;

    float Noise() {
        // Xorshift: the state must never be zero, or it would stay zero for good.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        // The top 24 bits divided by 2^23 give 0 to just under 2, shifted to -1 up to just under
        // 1.
        return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    void Ensure(size_t n) {
        // Grows only, so a short layer never cuts the tail of a longer one.
        if (out.size() < n) out.resize(n, 0.0f);
    }
    // A tone whose frequency glides from f0 to f1, with a quick attack and exponential decay.
    // shape: 0 sine, 1 soft square, 2 triangle.
    void Tone(float start, float length, float f0, float f1, float gain, int shape = 0, float decay = 6.0f) {
        // Seconds become samples: a start of 0.05 at 44100 Hz is sample 2205.
        size_t s0 = static_cast<size_t>(start * rate), n = static_cast<size_t>(length * rate);
        Ensure(s0 + n);
        float phase = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / rate, u = static_cast<float>(i) / n;
            float f = f0 + (f1 - f0) * u;
            // Summing the phase step by step keeps the wave continuous while the frequency glides.
            phase += kTau * f / rate;
            float v = std::sin(phase);
            if (shape == 1) v = std::tanh(3.0f * v);
            // The arcsine of a sine is a triangle wave, scaled here to -1..1.
            if (shape == 2) v = 2.0f / Mathf_PI() * std::asin(v);
            // The attack is 4 ms whatever the length, which avoids a click; the decay follows the
            // fraction played, so decay 6 ends near 0.25% of full level.
            float env = std::min(1.0f, t / 0.004f) * std::exp(-decay * u);
            out[s0 + i] += v * env * gain;
        }
    }
    // Noise through a one-pole low-pass whose cut-off falls over the sound.
    void Noise(float start, float length, float brightness0, float brightness1, float gain, float decay = 5.0f) {
        size_t s0 = static_cast<size_t>(start * rate), n = static_cast<size_t>(length * rate);
        Ensure(s0 + n);
        float y = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            float u = static_cast<float>(i) / n, t = static_cast<float>(i) / rate;
            float a = brightness0 + (brightness1 - brightness0) * u;
            // The factor a sets how far y moves towards each new noise value: near 1 passes it
            // almost unfiltered, near 0 leaves a dull rumble.
            y += a * (Noise() - y);
            float env = std::min(1.0f, t / 0.002f) * std::exp(-decay * u);
            out[s0 + i] += y * env * gain;
        }
    }
    static float Mathf_PI() { return 3.14159265f; }
};
}  // namespace

std::vector<float> SoundSynth::Render(SoundCue cue, int rate) {
    std::vector<float> out;
    Writer w{out, std::max(8000, rate)};
    switch (cue) {
        case SoundCue::Tap:
            w.Tone(0, 0.05f, 1200, 900, 0.5f, 0, 8);
            break;
        case SoundCue::HumanCollected:
            w.Tone(0, 0.08f, 520, 1300, 0.45f, 0, 4);
            break;
        case SoundCue::BuildingBlow:
            w.Tone(0, 0.16f, 110, 60, 0.6f, 0, 5);
            w.Noise(0, 0.12f, 0.5f, 0.1f, 0.35f, 6);
            break;
        case SoundCue::FloorBurst:
            w.Noise(0, 0.4f, 0.7f, 0.05f, 0.5f, 4);
            w.Tone(0, 0.2f, 90, 45, 0.4f, 0, 5);
            break;
        case SoundCue::Portal:
            w.Tone(0, 0.45f, 220, 1200, 0.3f, 2, 2);
            // Starts 0.05 s late but ends with the first layer, at 0.45 s.
            w.Tone(0.05f, 0.4f, 330, 1500, 0.2f, 0, 3);
            break;
        case SoundCue::SprintTap:
            w.Noise(0, 0.02f, 0.9f, 0.6f, 0.3f, 8);
            w.Tone(0, 0.06f, 700, 820, 0.3f, 0, 7);
            break;
        case SoundCue::Hit:
            w.Tone(0, 0.32f, 80, 35, 0.7f, 0, 4);
            w.Noise(0, 0.2f, 0.6f, 0.05f, 0.45f, 5);
            break;
        case SoundCue::Bounce:
            w.Tone(0, 0.22f, 260, 520, 0.45f, 2, 4);
            break;
        case SoundCue::FinalPlatform:
            w.Tone(0, 0.7f, 1320, 1320, 0.3f, 0, 4);
            w.Tone(0, 0.7f, 1980, 1980, 0.18f, 0, 5);
            w.Tone(0, 0.7f, 2640, 2640, 0.08f, 0, 6);
            break;
        case SoundCue::Win: {
            const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
            // Notes start 0.11 s apart and last 0.16 s, so neighbours overlap; the last starts at
            // 0.33 s and rings until 0.83 s.
            for (int i = 0; i < 4; ++i) w.Tone(i * 0.11f, i == 3 ? 0.5f : 0.16f, notes[i], notes[i], 0.32f, 1, 3);
            break;
        }
        case SoundCue::Lose: {
            const float notes[] = {392.0f, 311.13f, 261.63f};
            for (int i = 0; i < 3; ++i)
                w.Tone(i * 0.2f, i == 2 ? 0.6f : 0.25f, notes[i], notes[i] * 0.97f, 0.32f, 2, 3);
            break;
        }
        // Count is no sound and yields an empty clip.
        case SoundCue::Count:
            break;
    }
    // Keep headroom so a few overlapping effects never clip.
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    // Loud clips are only scaled down, so a peak of 0.9 is multiplied by two thirds, while quieter
    // ones keep their level and silence never divides by zero.
    if (peak > 0.6f)
        for (float& v : out) v *= 0.6f / peak;
    return out;
}

}  // namespace engine
