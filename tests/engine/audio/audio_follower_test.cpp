/*
 * Follows a world's audio sources with a real mixer and reads the mixer's voices back to compare
 * them. A frame steps the world, lets the follower match voices to sources, then renders into a
 * buffer that is thrown away, because rendering is what moves the voices on. Tests that need a gap
 * between world and mixer step the world alone or call the follower directly.
 */
#include "engine/audio/audio_follower.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/synth_clips.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace dovo {
namespace {

// 8000 / 64 is exactly 125 samples a frame, so the casts in Frame drop nothing and the mixer keeps
// pace with the world.
constexpr int kRate = 8000;
constexpr double kFrame = 1.0 / 64;  // a power of two: frame times add up exactly

class AudioFollowerTest : public testing::Test {
protected:
    void SetUp() override {
        Log::Get().SetEcho(false);
        Log::Get().TakeCaptured();
        // A source can end a one-shot when the world knows the clip's length; with an unknown
        // length it would go on playing.
        TellSynthClipLengths(world);
    }
    AudioSource& Source(const char* name, const char* clip, bool loop, float volume = 1,
                        float pitch = 1) {
        // Built detached so that the fields, playOnAwake above all, are set before Place brings
        // the object into the world; each test then starts the sound itself.
        GameObject& go = world.CreateDetached(name);
        auto* s = go.AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        s->volume = volume;
        s->pitch = pitch;
        s->playOnAwake = false;
        world.Place(go, nullptr);
        return *s;
    }
    // One frame as the window runs it: the step, then the mixer follows and plays its part.
    void Frame() {
        world.Step(kFrame);
        follower.Follow(world);
        std::vector<float> out(static_cast<std::size_t>(kRate * kFrame) * Mixer::kChannels);
        mixer.Render(out.data(), static_cast<int>(kRate * kFrame));
    }
    std::vector<Mixer::VoiceState> Voices() const {
        std::vector<Mixer::VoiceState> out;
        // Starts at 1 because 0 is what Play returns for a refused clip.
        for (Mixer::Voice v = 1; v < 64; ++v)
            if (auto state = mixer.State(v)) out.push_back(*state);
        return out;
    }

    World world;
    Mixer mixer{kRate};
    // Declared after the mixer it is given, so it is built later and destroyed first.
    AudioFollower follower{mixer};
};

TEST_F(AudioFollowerTest, VoicesStartWhereTheirSourceIsAndFollowItsSettings) {
    AudioSource& hum = Source("Truck", "engine", true, 0.5f, 1.25f);
    hum.Play();
    // The mixer has rendered nothing yet, so a voice started from 0 would fail the check against
    // hum.time() below, which allows one sample of error.
    for (int i = 0; i < 32; ++i) world.Step(kFrame);  // half a second before the window looks
    follower.Follow(world);
    auto voices = Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, "engine");
    EXPECT_FLOAT_EQ(voices[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(voices[0].pitch, 1.25f);
    EXPECT_TRUE(voices[0].loop);
    EXPECT_NEAR(voices[0].seconds, hum.time(), 1.0 / kRate);

    hum.volume = 0.2f;
    hum.pitch = 0.9f;
    Frame();
    voices = Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0].volume, 0.2f);
    EXPECT_FLOAT_EQ(voices[0].pitch, 0.9f);

    hum.Stop();
    Frame();
    EXPECT_EQ(mixer.playingCount(), 0u);
    EXPECT_EQ(follower.followed(), 0u);
}

TEST_F(AudioFollowerTest, ARestartStartsOverAndGoneSourcesFallSilent) {
    AudioSource& trash = Source("Bin", "trash", false);
    AudioSource& hum = Source("Truck", "engine", true);
    trash.Play();
    hum.Play();
    // 20 frames are 0.3125 s, just past the 0.25 s checked below.
    for (int i = 0; i < 20; ++i) Frame();
    const auto before = Voices();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_GT(before[0].seconds, 0.25);
    trash.Play();  // from the start again
    Frame();
    bool restarted = false;
    // One frame after the restart the voice is near 0.016 s; without a restart it would be near
    // 0.328 s.
    for (const auto& v : Voices()) restarted = restarted || (v.clip == "trash" && v.seconds < 0.1);
    EXPECT_TRUE(restarted);

    // Destroyed without a Stop, so the follower has to notice by itself that the source is gone.
    world.DestroyImmediate(hum.gameObject());
    Frame();
    ASSERT_EQ(Voices().size(), 1u);
    EXPECT_EQ(Voices()[0].clip, "trash");
}

// The pitch handed in (the player's speed, from the window session) bends the engine hum alone.
TEST_F(AudioFollowerTest, TheEnginePitchBendsTheHumAlone) {
    Source("Truck", "engine", true, 1, 1.25f).Play();
    Source("Bin", "trash", true, 1, 0.9f).Play();
    // The factor applies to the source's own pitch each time: 1.25 * 1.5 = 1.875, then 1.25 * 0.8
    // = 1.0, and not 1.875 * 0.8 = 1.5.
    for (float enginePitch : {1.5f, 0.8f}) {
        follower.Follow(world, enginePitch);
        for (const auto& v : Voices())
            EXPECT_FLOAT_EQ(v.pitch, v.clip == "engine" ? 1.25f * enginePitch : 0.9f) << v.clip;
    }
    EXPECT_EQ(Voices().size(), 2u);
}

// The source ends when its clip's length has played; the mixer's voice has played out by then.
TEST_F(AudioFollowerTest, OneShotsEndWithTheirSource) {
    AudioSource& click = Source("Button", "click", false);
    click.Play();
    Frame();
    EXPECT_EQ(mixer.playingCount(), 1u);
    // The bound keeps a source that never ends from hanging the test; the check after the loop
    // fails instead.
    for (int i = 0; i < 3 && click.isPlaying(); ++i) Frame();  // 0.045 s: three frames
    EXPECT_FALSE(click.isPlaying());
    EXPECT_EQ(mixer.playingCount(), 0u);
}

TEST_F(AudioFollowerTest, TheGlobalPauseFreezesEveryVoice) {
    AudioSource& hum = Source("Truck", "engine", true);
    hum.Play();
    Frame();
    AudioSettings::Of(world).SetPaused(true);
    Frame();
    EXPECT_TRUE(mixer.paused());
    EXPECT_EQ(mixer.playingCount(), 1u);  // held, not dropped
    AudioSettings::Of(world).SetPaused(false);
    Frame();
    EXPECT_FALSE(mixer.paused());
    EXPECT_EQ(mixer.playingCount(), 1u);
}

TEST_F(AudioFollowerTest, AnUnknownClipIsReportedOnceAndStaysSilent) {
    Source("Horn", "horn", true).Play();
    // The looping source is still there on each frame, so a report per frame would leave five
    // messages rather than one.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(mixer.playingCount(), 0u);
    EXPECT_EQ(Log::Get().TakeCaptured().size(), 1u);
}

}  // namespace
}  // namespace dovo
