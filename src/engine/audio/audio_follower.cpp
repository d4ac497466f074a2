/*
 * Turns the state of the world's audio sources into calls on a mixer. Each unpaused pass unmarks
 * the known voices, starts, restarts or updates one for each active source, and then stops those
 * still unmarked. The pairs of source and mixer voice carry over from one pass to the next.
 */
#include "engine/audio/audio_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/vehicle/vehicle_controller.h"

namespace dovo {
namespace {

constexpr std::string_view kEngineHum = "engine";

}  // namespace

float EngineHumPitch(float speedKmh, float topSpeedKmh) {
    // Written as a negation so that a NaN top speed is caught too.
    if (!(topSpeedKmh > 0) || !std::isfinite(speedKmh)) return 0.8f;
    // At 50 km/h with a top speed of 100 this gives 1.3.
    return 0.8f + std::min(std::abs(speedKmh) / topSpeedKmh, 1.0f);
}

AudioFollower::~AudioFollower() { StopAll(); }

void AudioFollower::StopAll() {
    for (const Followed& f : voices_) mixer_.Stop(f.voice);
    voices_.clear();
}

void AudioFollower::Follow(const World& world, const VehicleController* player) {
    // ActiveVoices is empty during a pause, so going on would stop and drop the voices instead of
    // freezing them.
    if (AudioSettings::IsPaused()) {
        mixer_.SetPaused(true);
        return;
    }
    mixer_.SetPaused(false);
    const float hum = player ? EngineHumPitch(player->speedKmh(), player->topSpeed) : 1.0f;
    for (Followed& f : voices_) f.seen = false;
    for (const AudioVoice& v : ActiveVoices(world)) {
        const float pitch = v.clip == kEngineHum ? v.pitch * hum : v.pitch;
        auto it = std::find_if(voices_.begin(), voices_.end(),
                               [&](const Followed& f) { return f.source == v.source; });
        if (it != voices_.end() && it->plays != v.plays) {  // the source started over
            mixer_.Stop(it->voice);
            voices_.erase(it);
            it = voices_.end();
        }
        if (it == voices_.end()) {
            // An unknown clip gets voice 0 (logged once by the mixer) and stays silent.
            const Mixer::Voice voice = mixer_.Play(v.clip, v.volume, pitch, v.loop, v.time);
            // Kept even when the voice is 0, so an unknown clip is not played anew each frame.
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
