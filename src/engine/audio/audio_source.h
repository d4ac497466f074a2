#pragma once
// Audio sources: a named clip with volume, pitch and loop, played and stopped by code or on
// enable. The engine keeps no sound data; the frontend's mixer pulls the audible voices every
// frame (ActiveVoices) and synthesizes them, and every play and stop goes to the AudioLog.
//
//   {"type": "AudioSource", "clip": "trash", "volume": 0.8, "loop": false, "playOnAwake": false}
//
// - playOnAwake: the source starts each time it becomes active and enabled (so showing an
//   object full of engine sounds starts them, hiding it stops them).
// - Playback runs on real time (sound does not follow the time scale), scaled by pitch, and
//   holds while the global audio pause is on (AudioSettings::SetPaused).
// - A non-looping clip whose length is known (AudioSettings::SetClipLength) ends by itself;
//   one of unknown length plays until stopped.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace dovo {

class World;

class AudioSource final : public Behaviour {
    DOVO_COMPONENT(AudioSource)

    std::string clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed factor
    bool loop = false;
    bool playOnAwake = true;

    /// Plays the clip from its start (restarts a playing one). Refused, with a warning
    /// "audio: [Object/Path] ...", on an inactive or disabled source or without a clip.
    void Play();
    /// Stops playing; does nothing when not playing.
    void Stop();
    /// Between Play and Stop (or the clip's end); also while the global pause holds it.
    bool isPlaying() const { return playing_; }
    /// Seconds of the clip played so far (pitch applied); 0 when not playing.
    double time() const { return time_; }
    /// How many times Play has started the clip; a change tells a restart from a carry-on.
    std::uint32_t plays() const { return plays_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Record(AudioEventKind kind) const;
    bool playing_ = false;
    double time_ = 0;
    std::uint32_t plays_ = 0;
};

/// What the mixer plays this frame, one per audible source.
struct AudioVoice {
    std::string clip;
    float volume = 1;  // clamped to 0..1
    float pitch = 1;
    bool loop = false;
    Vec3 position{0, 0, 0};   // the source object's world position
    double time = 0;          // seconds into the clip
    std::string path;         // the source's object path
    Ref<AudioSource> source;  // tells the voices of two sources apart from frame to frame
    std::uint32_t plays = 0;  // the source's plays(): changes when the clip restarts
};

/// The voices to be heard now, in hierarchy order: every playing source of `world`; none while
/// the global audio pause is on. Valid for this frame only.
std::vector<AudioVoice> ActiveVoices(const World& world);

}  // namespace dovo
