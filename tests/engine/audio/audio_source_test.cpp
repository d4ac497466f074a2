/*
 * Checks audio sources through the events they log and the voices they report, without rendering
 * sound. Sources are filled from data before they wake under a shared parent, the world is stepped
 * in exact fractions of a second, and the log is drained into text lines for comparison. Draining
 * clears the log, so a call whose result is dropped serves to discard the setup events.
 */
#include "engine/audio/audio_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/load_fields.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace dovo {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A power of two, so summed times stay exact and can be compared as text, such as 0.765625.
constexpr double kFrame = 1.0 / 64;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Get().SetEcho(false);
        Log::Get().TakeCaptured();
        manager_ = &world_.CreateObject("Manager");
        // Sources are placed under this object with no offset of their own, so a voice's position
        // should come out as (1, 2, 3).
        manager_->transform().SetLocalPosition({1, 2, 3});
    }
    // A source on a new child of Manager, filled from data before it wakes.
    AudioSource& Make(const char* name, const json& data) {
        // Stays detached until the data is loaded, because playOnAwake acts when Place wakes the
        // source and a later change would come too late.
        GameObject& go = world_.CreateDetached(name);
        auto* source = go.AddComponent<AudioSource>();
        test::LoadFields(*source, data);
        world_.Place(go, &manager_->transform());
        return *source;
    }
    void Run(double seconds) {
        // Rounds to whole frames: Run(0.5) makes 32 steps and Run(kFrame) makes one.
        for (long i = std::lround(seconds / kFrame); i > 0; --i) world_.Step(kFrame);
    }
    // The events since the last call, as "kind clip path time".
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const AudioEvent& e : AudioLog::Of(world_).Take()) {
            std::ostringstream line;
            line << ToString(e.kind) << " " << e.clip << " " << e.path << " " << e.time;
            out.push_back(line.str());
        }
        return out;
    }

    World world_;
    GameObject* manager_ = nullptr;
};

TEST_F(AudioSourceTest, PlaysAndStopsAreRecordedWithClipPathAndRealTime) {
    AudioSource& trash = Make("Trash", {{"clip", "trash"}, {"playOnAwake", false}});
    AudioSource& engine = Make("Engine", {{"clip", "engine"}, {"loop", true}});
    EXPECT_THAT(Events(), ElementsAre("play engine Manager/Engine 0"));  // playOnAwake

    world_.time().timeScale = 0;  // sound keeps real time
    Run(0.5);
    trash.Play();
    EXPECT_TRUE(trash.isPlaying());
    trash.Stop();
    // The second Stop finds nothing playing and adds no event; the list below holds a single stop
    // at 0.5.
    trash.Stop();
    EXPECT_FALSE(trash.isPlaying());
    // Hiding the object stops its sound with an event, and showing it again starts the sound anew
    // at 0.75.
    engine.gameObject().SetActive(false);
    Run(0.25);
    engine.gameObject().SetActive(true);
    trash.Play();
    // Destroy takes effect in the next step, so the stop is logged at 0.75 + 1/64 = 0.765625.
    world_.Destroy(trash.gameObject());
    Run(kFrame);
    EXPECT_THAT(Events(),
                ElementsAre("play trash Manager/Trash 0.5", "stop trash Manager/Trash 0.5",
                            "stop engine Manager/Engine 0.5", "play engine Manager/Engine 0.75",
                            "play trash Manager/Trash 0.75", "stop trash Manager/Trash 0.765625"));
}

TEST_F(AudioSourceTest, KnownClipLengthsEndOneShotsAndWrapLoops) {
    AudioSettings::Of(world_).SetClipLength("trash", 0.5);
    AudioSettings::Of(world_).SetClipLength("engine", 0.5);
    AudioSource& trash = Make("Trash", {{"clip", "trash"}});
    AudioSource& engine = Make("Engine", {{"clip", "engine"}, {"loop", true}, {"pitch", 2}});
    AudioSource& click = Make("Click", {{"clip", "click"}});  // length unknown
    // Drops the three play events from waking, leaving the end event alone for the check below.
    Events();
    Run(0.25);
    EXPECT_TRUE(trash.isPlaying());
    EXPECT_DOUBLE_EQ(trash.time(), 0.25);
    Run(0.25);
    EXPECT_FALSE(trash.isPlaying());
    EXPECT_THAT(Events(), ElementsAre("end trash Manager/Trash 0.5"));
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_DOUBLE_EQ(engine.time(), 0);  // two turns of a half-second clip at double speed
    Run(0.125);
    // 0.125 s at pitch 2 moves 0.25 s into the clip, short of the wrap at 0.5.
    EXPECT_DOUBLE_EQ(engine.time(), 0.25);
    // With no known length there is no end to reach, so even a one-shot keeps playing.
    EXPECT_TRUE(click.isPlaying());
}

TEST_F(AudioSourceTest, TheGlobalPauseSilencesEveryVoiceAndHoldsPlayback) {
    AudioSource& engine =
        Make("Engine", {{"clip", "engine"}, {"loop", true}, {"volume", 1.5}, {"pitch", 0.8}});
    // Never started, so it must not turn up among the voices after the resume.
    Make("Quiet", {{"clip", "trash"}, {"playOnAwake", false}});
    Run(0.5);
    Events();
    AudioSettings::Of(world_).SetPaused(true);
    // Pausing twice logs one pause event.
    AudioSettings::Of(world_).SetPaused(true);
    EXPECT_TRUE(AudioSettings::Of(world_).IsPaused());
    EXPECT_THAT(ActiveVoices(world_), IsEmpty());
    const double held = engine.time();
    Run(1);
    // Paused sources still count as playing although no voice is active; their time stands still,
    // here at about 0.5 * 0.8 = 0.4.
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_DOUBLE_EQ(engine.time(), held);

    AudioSettings::Of(world_).SetPaused(false);
    // The world clock ran on for the paused second. These events carry no clip or path, and the
    // two empty fields leave three spaces in a row.
    EXPECT_THAT(Events(), ElementsAre("pause   0.5", "resume   1.5"));
    const auto voices = ActiveVoices(world_);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, "engine");
    EXPECT_EQ(voices[0].path, "Manager/Engine");
    // The data asks for 1.5; the voice reports it capped at 1.
    EXPECT_FLOAT_EQ(voices[0].volume, 1);
    EXPECT_FLOAT_EQ(voices[0].pitch, 0.8f);
    EXPECT_TRUE(voices[0].loop);
    EXPECT_EQ(voices[0].position, Vec3(1, 2, 3));
    EXPECT_DOUBLE_EQ(voices[0].time, held);
}

TEST_F(AudioSourceTest, PlayIsRefusedOnAHiddenSourceOrWithoutAClip) {
    AudioSource& hidden = Make("Hidden", {{"clip", "click"}, {"playOnAwake", false}});
    AudioSource& silent = Make("Silent", {{"playOnAwake", false}});
    hidden.gameObject().SetActive(false);
    hidden.Play();
    silent.Play();
    EXPECT_FALSE(hidden.isPlaying());
    EXPECT_FALSE(silent.isPlaying());
    EXPECT_THAT(Events(), IsEmpty());
    // Both refusals leave a message and no event. The exact match relies on SetUp having emptied
    // the captured log.
    EXPECT_THAT(Log::Get().TakeCaptured(),
                ElementsAre("audio: [Manager/Hidden] cannot play \"click\": the source is inactive "
                            "or disabled",
                            "audio: [Manager/Silent] no clip to play"));
}

}  // namespace
}  // namespace dovo
