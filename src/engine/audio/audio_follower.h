#pragma once
// The mixer follows the world's audio sources. Once a frame, after the step, the voices of the
// playing sources (ActiveVoices) are matched to mixer voices by source: a new one starts at the
// source's place in its clip, a known one takes the source's volume, pitch and loop, one whose
// source restarted its clip starts over, and one whose source stopped, ended, was hidden or
// destroyed stops. The engine hum (clip "engine") is pitched further by a factor that whoever
// drives the sound hands in (the window session, from the player's vehicle). While the global
// audio pause holds, every voice freezes where it is.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/core/ref.h"

namespace dovo {

class World;

class AudioFollower {
public:
    /// Plays on `mixer`, which must outlive the follower.
    explicit AudioFollower(Mixer& mixer) : mixer_(mixer) {}
    ~AudioFollower();
    AudioFollower(const AudioFollower&) = delete;
    AudioFollower& operator=(const AudioFollower&) = delete;

    /// Brings the mixer in line with the sources of `world`; the engine hum plays at its
    /// source's pitch times `enginePitch`.
    void Follow(const World& world, float enginePitch = 1);
    /// Stops every voice that follows a source (a new world, the end of the run).
    void StopAll();
    /// Voices following sources now.
    std::size_t followed() const { return voices_.size(); }

private:
    struct Followed {
        Ref<AudioSource> source;
        Mixer::Voice voice = 0;
        std::uint32_t plays = 0;
        bool seen = false;
    };

    Mixer& mixer_;
    std::vector<Followed> voices_;
};

}  // namespace dovo
