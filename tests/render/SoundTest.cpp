/*
 * Checks the bookkeeping of sound effects and, on desktop builds, the samples made for them.
 * Playing an effect adds to its count and passes it to the output callback, if one is set, while
 * muting suppresses both. The synthesis test renders each cue and measures length, peak and
 * loudness.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/platform/Audio.h"
#include "tests/support/SceneFixture.h"
#if VALTORIS_HAVE_DESKTOP
#include "engine/platform/sdl/SoundSynth.h"
#endif

using engine::Audio;
using engine::SoundCue;
#if VALTORIS_HAVE_DESKTOP
using engine::SoundSynth;
#endif

namespace {
class SoundTest : public SceneFixture {};
}  // namespace

TEST_F(SoundTest, MutedEffectsNeitherPlayNorReachTheDevice) {
    int delivered = 0;
    // The callback holds a reference to a local variable, so it has to be cleared before this test
    // returns.
    Audio::output = [&](SoundCue, float, float) { ++delivered; };
    Audio::Play(SoundCue::HumanCollected);
    Audio::mute = true;
    Audio::Play(SoundCue::HumanCollected);
    Audio::Play(SoundCue::Win);
    Audio::mute = false;
    Audio::Play(SoundCue::Win, 9.0f);
    EXPECT_EQ(Audio::PlayedCount(SoundCue::HumanCollected), 1);
    EXPECT_EQ(Audio::PlayedCount(SoundCue::Win), 1);
    EXPECT_EQ(delivered, 2);
    Audio::output = nullptr;
    Audio::Play(SoundCue::Tap);
    EXPECT_EQ(Audio::PlayedCount(SoundCue::Tap), 1) << "without a device the effect still counts, silently";
}

#if VALTORIS_HAVE_DESKTOP
TEST_F(SoundTest, EveryEffectIsShortAudibleDistinctAndWithinHeadroom) {
    std::set<size_t> lengths;
    // Relies on Count being the last cue and on values running from 0 without gaps.
    for (int i = 0; i < static_cast<int>(SoundCue::Count); ++i) {
        auto cue = static_cast<SoundCue>(i);
        std::vector<float> s = SoundSynth::Render(cue, 44100);
        ASSERT_FALSE(s.empty()) << Audio::Name(cue);
        float seconds = s.size() / 44100.0f;
        EXPECT_GT(seconds, 0.02f) << Audio::Name(cue);
        EXPECT_LT(seconds, 1.2f) << Audio::Name(cue) << " is a short effect";
        float peak = 0, energy = 0;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
            energy += v * v;
        }
        EXPECT_LE(peak, 0.6001f) << Audio::Name(cue);
        // The root mean square reflects the whole effect, so one loud click in near silence does
        // not pass as audible.
        EXPECT_GT(std::sqrt(energy / s.size()), 0.02f) << Audio::Name(cue) << " is audible";
        lengths.insert(s.size());
    }
    // Effects of equal length merge into one entry in the set, so at least seven different lengths
    // are needed.
    EXPECT_GT(lengths.size(), 6u) << "the effects differ from one another";
}
#endif
