/*
 * Checks the synthesized clips as raw samples, and the mixer by rendering blocks and looking at
 * their peaks or exact values. Voices advance by the frames rendered, so the tests count frames
 * instead of waiting.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/synth_clips.h"
#include "engine/core/log.h"

namespace dovo {
namespace {

constexpr int kRate = 8000;  // low, to keep the tests quick

float Peak(const std::vector<float>& s) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    return m;
}

std::vector<float> Mix(Mixer& mixer, int frames) {
    // Filled with 99, far outside the range of sound, so a Render that skipped samples or added to
    // the buffer would show up in the peak.
    std::vector<float> out(static_cast<std::size_t>(frames) * Mixer::kChannels, 99.0f);
    mixer.Render(out.data(), frames);
    return out;
}

TEST(SynthClips, EveryClipIsAudibleAndInRange) {
    for (std::string_view name : SynthClipNames()) {
        SCOPED_TRACE(std::string(name));
        const auto s = SynthesizeClip(name, kRate);
        // 8000 / 50 is 160 samples, so each clip must last longer than 20 ms.
        ASSERT_GT(s.size(), static_cast<std::size_t>(kRate / 50));
        EXPECT_LE(Peak(s), 1.0f);
        EXPECT_GT(Peak(s), 0.3f);
        // A second synthesis must give identical samples, which rules out randomness that changes
        // between calls.
        EXPECT_EQ(s, SynthesizeClip(name, kRate));
    }
    EXPECT_TRUE(SynthesizeClip("horn", kRate).empty());
}

TEST(SynthClips, TheEngineHumLoopsWithoutAJump) {
    const auto s = SynthesizeClip("engine", kRate);
    // The step from the last sample back to the first is no bigger than the largest step
    // inside the clip.
    float largest = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largest);
}

TEST(Mixer, VoicesEndOrLoopAndPitchChangesTheirLength) {
    Mixer mixer(kRate);
    const double seconds = mixer.ClipSeconds("click");
    ASSERT_GT(seconds, 0);
    const int clipFrames = static_cast<int>(seconds * kRate);

    const auto once = mixer.Play("click");
    const auto fast = mixer.Play("click", 1, 2);
    const auto looped = mixer.Play("click", 0.5f, 1, true);
    ASSERT_NE(once, 0u);
    // The two extra frames cover rounding. For a clip of 360 frames this renders 182: enough for
    // the double-speed voice, which needs 180, and about half of the normal one.
    Mix(mixer, clipFrames / 2 + 2);
    EXPECT_TRUE(mixer.IsPlaying(once));
    EXPECT_FALSE(mixer.IsPlaying(fast));  // twice the speed: done in half the time
    Mix(mixer, clipFrames);
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(looped));
    mixer.Stop(looped);
    EXPECT_EQ(mixer.playingCount(), 0u);
    const auto silent = Mix(mixer, 64);
    EXPECT_EQ(Peak(silent), 0.0f);  // the buffer is overwritten, not added to
}

TEST(Mixer, PauseSilencesEverythingAndResumesWhereItWas) {
    Mixer reference(kRate), mixer(kRate);
    reference.Play("levelComplete");
    mixer.Play("levelComplete");
    const auto first = Mix(mixer, 500);
    mixer.SetPaused(true);
    // Rendering 2000 frames while paused must not move the voice, so the next block has to equal
    // the reference's frames 500 to 999.
    const auto paused = Mix(mixer, 2000);
    EXPECT_EQ(Peak(paused), 0.0f);
    mixer.SetPaused(false);
    const auto after = Mix(mixer, 500);

    const auto refFirst = Mix(reference, 500);
    const auto refAfter = Mix(reference, 500);
    // Exact equality holds because both mixers do the same arithmetic in blocks of the same size.
    EXPECT_EQ(first, refFirst);
    EXPECT_EQ(after, refAfter);  // nothing was skipped while paused
    EXPECT_GT(Peak(after), 0.05f);
}

TEST(Mixer, VolumeScalesAndUnknownClipsAreRefused) {
    Log::Get().SetEcho(false);
    Mixer loud(kRate), quiet(kRate);
    loud.Play("engine", 1, 1, true);
    const auto voice = quiet.Play("engine", 1, 1, true);
    quiet.SetVolume(voice, 0.25f);
    // A quarter of the volume should give about a quarter of the peak; asking for less than half
    // leaves room.
    EXPECT_GT(Peak(Mix(loud, 1000)), Peak(Mix(quiet, 1000)) * 2);
    EXPECT_EQ(quiet.Play("siren"), 0u);
    // A made-up voice number must leave the one real voice playing, as the count below confirms.
    quiet.SetPitch(12345, 2);  // unknown voices are ignored
    quiet.Stop(12345);
    EXPECT_EQ(quiet.playingCount(), 1u);
}

}  // namespace
}  // namespace dovo
