/*
 * Turns playing clips into samples. The constructor synthesizes each named clip once at the output
 * rate; Play adds a voice that points into those clips, the setters change it by id, and Render
 * mixes the voices and drops the finished ones. mutex_ guards the voices and the pause flag, so
 * control calls and Render may come from different threads, while clips_ is read without it
 * because nothing here changes it after construction.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth_clips.h"
#include "engine/core/log.h"

namespace dovo {
namespace {

float ClampPitch(float pitch) { return std::clamp(pitch, 0.1f, 4.0f); }
float ClampVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate) {
    for (std::string_view name : SynthClipNames())
        clips_.emplace(std::string(name), SynthesizeClip(name, sampleRate));
}

// Takes no lock itself: the caller must hold mutex_ for as long as it uses the pointer, since
// other calls add and erase voices.
Mixer::Playing* Mixer::Find(Voice voice) {
    for (auto& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

Mixer::Voice Mixer::Play(std::string_view clip, float volume, float pitch, bool loop,
                         double startSeconds) {
    const auto it = clips_.find(clip);
    if (it == clips_.end() || it->second.empty()) {
        LogWarning("AUDIO: [" + std::string(clip) + "] no such clip");
        return 0;
    }
    const double length = static_cast<double>(it->second.size());
    double start = std::isfinite(startSeconds) ? std::max(startSeconds, 0.0) * sampleRate_ : 0;
    // The position counts samples, not seconds: at 48000 a second, a start of 1.25 s is 60000,
    // which wraps to 12000 in a one-second loop.
    if (loop) start = std::fmod(start, length);
    std::lock_guard lock(mutex_);
    const Voice id = nextVoice_++;
    // 0 is what Play returns on failure, so the id counter skips it when it wraps.
    if (nextVoice_ == 0) nextVoice_ = 1;
    voices_.push_back(
        {id, &it->first, &it->second, start, ClampVolume(volume), ClampPitch(pitch), loop});
    return id;
}

void Mixer::SetVolume(Voice voice, float volume) {
    std::lock_guard lock(mutex_);
    if (Playing* v = Find(voice)) v->volume = ClampVolume(volume);
}

void Mixer::SetPitch(Voice voice, float pitch) {
    std::lock_guard lock(mutex_);
    if (Playing* v = Find(voice)) v->pitch = ClampPitch(pitch);
}

void Mixer::SetLoop(Voice voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (Playing* v = Find(voice)) v->loop = loop;
}

void Mixer::Stop(Voice voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Playing& v) { return v.id == voice; });
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

bool Mixer::IsPlaying(Voice voice) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [voice](const Playing& v) { return v.id == voice; });
}

std::optional<Mixer::VoiceState> Mixer::State(Voice voice) const {
    std::lock_guard lock(mutex_);
    for (const Playing& v : voices_)
        if (v.id == voice)
            return VoiceState{*v.clip, v.volume, v.pitch, v.loop, v.position / sampleRate_};
    return std::nullopt;
}

std::size_t Mixer::playingCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool Mixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

double Mixer::ClipSeconds(std::string_view clip) const {
    const auto it = clips_.find(clip);
    return it == clips_.end() ? 0.0 : static_cast<double>(it->second.size()) / sampleRate_;
}

void Mixer::Render(float* out, int frames) {
    // Cleared before the pause check, so a paused mixer hands back silence rather than old buffer
    // contents.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.0f);
    std::lock_guard lock(mutex_);
    if (paused_) return;
    for (auto& v : voices_) {
        const auto& s = *v.samples;
        const double length = static_cast<double>(s.size());
        for (int f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.loop) break;
                // A pitch above 1 can step past the end: position 101.5 in a 100-sample clip goes
                // on at 1.5.
                v.position = std::fmod(v.position, length);
            }
            const auto i = static_cast<std::size_t>(v.position);
            // The last sample blends into the first in a loop and holds its own value otherwise,
            // so no read passes the end.
            const auto next = i + 1 < s.size() ? i + 1 : (v.loop ? 0 : i);
            const float frac = static_cast<float>(v.position - static_cast<double>(i));
            // Linear interpolation: position 10.25 between samples 0.4 and 0.8 gives 0.5 before
            // volume.
            const float sample = (s[i] + (s[next] - s[i]) * frac) * v.volume;
            out[f * kChannels] += sample;
            out[f * kChannels + 1] += sample;
            v.position += v.pitch;
        }
    }
    // A looping voice may stand at or past its end here; it stays, and the next Render wraps it.
    std::erase_if(voices_, [](const Playing& v) {
        return !v.loop && v.position >= static_cast<double>(v.samples->size());
    });
    // Soft limit: many voices at once bend smoothly instead of clipping hard.
    for (int i = 0; i < frames * kChannels; ++i) out[i] = std::tanh(out[i]);
}

}  // namespace dovo
