/*
 * Each source keeps its own playback clock and records its changes in the world's AudioLog. Play
 * starts the clock, Update moves it on and ends a clip of known length, and Stop or disabling
 * resets it. ActiveVoices copies the playing sources into a list for the mixer side; no sound is
 * made here.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace dovo {

void AudioSource::Record(AudioEventKind kind) const {
    AudioLog::Of(world()).Record(
        {kind, clip, transform().Path(), world().time().realtimeSinceStartup});
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        LogWarning("audio: [" + transform().Path() + "] cannot play \"" + clip +
                   "\": the source is inactive or disabled");
        return;
    }
    if (clip.empty()) {
        LogWarning("audio: [" + transform().Path() + "] no clip to play");
        return;
    }
    // A playing source restarts without a Stop event: the log shows a second Play, and the raised
    // plays_ tells a follower to start its voice over.
    playing_ = true;
    time_ = 0;
    ++plays_;
    Record(AudioEventKind::Play);
}

void AudioSource::Stop() {
    // Keeps a disable after the clip's end, or a second Stop, from logging an event.
    if (!playing_) return;
    playing_ = false;
    time_ = 0;
    Record(AudioEventKind::Stop);
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    if (!playing_) return;
    const AudioSettings& audio = AudioSettings::Of(world());
    if (audio.IsPaused()) return;
    // Half a second at pitch 2 moves the clip on by one second; a negative pitch counts as 0, so
    // time does not run backwards.
    time_ += world().time().unscaledDeltaTime * std::max(0.0f, pitch);
    const double length = audio.ClipLength(clip);
    if (length <= 0) return;
    if (loop) {
        // In a 2 second clip, 2.3 wraps to 0.3: keeping the overshoot stops the loop from
        // drifting.
        time_ = std::fmod(time_, length);
    } else if (time_ >= length) {
        playing_ = false;
        time_ = 0;
        Record(AudioEventKind::End);
    }
}

std::vector<AudioVoice> ActiveVoices(const World& world) {
    std::vector<AudioVoice> voices;
    if (const AudioSettings* audio = AudioSettings::Find(world); audio && audio->IsPaused())
        return voices;
    for (AudioSource* s : world.FindObjectsOfType<AudioSource>()) {
        if (!s->isPlaying()) continue;
        // Only the copy's volume is clamped; the source's own field stays as set.
        voices.push_back({s->clip, std::clamp(s->volume, 0.0f, 1.0f), s->pitch, s->loop,
                          s->transform().position(), s->time(), s->transform().Path(), s,
                          s->plays()});
    }
    return voices;
}

DOVO_REFLECT(AudioSource, type) {
    type.Base<Behaviour>()
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .State("isPlaying", &AudioSource::playing_)
        .State("time", &AudioSource::time_)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

}  // namespace dovo
