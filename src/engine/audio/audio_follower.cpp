/*
 * Keeps mixer voices in step with the playing sources by comparing the world's voices with its own
 * list. Follow clears the seen marks, matches or starts voices, then stops whatever stayed
 * unmarked.
 */
#include "engine/audio/audio_follower.h"

#include <algorithm>

#include "engine/audio/audio.h"

namespace dovo {
namespace {

constexpr std::string_view kEngineHum = "engine";

}  // namespace

AudioFollower::~AudioFollower() { StopAll(); }

void AudioFollower::StopAll() {
    for (const Followed& f : voices_) mixer_.Stop(f.voice);
    voices_.clear();
}

void AudioFollower::Follow(const World& world, float enginePitch) {
    // ActiveVoices is empty during the pause, so going on would stop every voice in the sweep
    // below; returning here keeps them for the resume.
    if (const AudioSettings* audio = AudioSettings::Find(world); audio && audio->IsPaused()) {
        mixer_.SetPaused(true);
        return;
    }
    mixer_.SetPaused(false);
    for (Followed& f : voices_) f.seen = false;
    for (const AudioVoice& v : ActiveVoices(world)) {
        const float pitch = v.clip == kEngineHum ? v.pitch * enginePitch : v.pitch;
        auto it = std::find_if(voices_.begin(), voices_.end(),
                               [&](const Followed& f) { return f.source == v.source; });
        if (it != voices_.end() && it->plays != v.plays) {  // the source started over
            mixer_.Stop(it->voice);
            voices_.erase(it);
            // Sends the restarted source into the branch below, which starts a new voice at
            // v.time.
            it = voices_.end();
        }
        // A voice the mixer has already finished keeps its entry while its source still plays, so
        // it is not started again on the next frame.
        if (it == voices_.end()) {
            // An unknown clip gets voice 0 (logged once by the mixer) and stays silent.
            const Mixer::Voice voice = mixer_.Play(v.clip, v.volume, pitch, v.loop, v.time);
            voices_.push_back({v.source, voice, v.plays, true});
            continue;
        }
        it->seen = true;
        mixer_.SetVolume(it->voice, v.volume);
        mixer_.SetPitch(it->voice, pitch);
        mixer_.SetLoop(it->voice, v.loop);
    }
    std::erase_if(voices_, [this](const Followed& f) {
        if (f.seen) return false;
        mixer_.Stop(f.voice);
        return true;
    });
}

}  // namespace dovo
