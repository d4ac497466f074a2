/*
 * Holds the process-wide pause flag and clip lengths, and a bounded log of sound events. A change
 * of the pause is written to that log with the world's real time, while audio sources add their
 * own events through Record. The state and the log are function-local statics, created on first
 * use and shared by all callers.
 */
#include "engine/audio/audio.h"

#include <map>
#include <utility>

#include "engine/core/world.h"

namespace dovo {
namespace {

struct AudioState {
    bool paused = false;
    // std::less<> lets ClipLength search with a string_view without building a std::string.
    std::map<std::string, double, std::less<>> lengths;
};

AudioState& State() {
    static AudioState state;  // the engine's audio service
    return state;
}

// Without a current world, an event gets time 0.
double Now() { return World::HasCurrent() ? World::Current().time().realtimeSinceStartup : 0; }

}  // namespace

void AudioSettings::SetPaused(bool paused) {
    // Setting the same state again adds no event.
    if (State().paused == paused) return;
    State().paused = paused;
    AudioLog::Get().Record(
        {paused ? AudioEventKind::Pause : AudioEventKind::Resume, {}, {}, Now()});
}

bool AudioSettings::IsPaused() { return State().paused; }

void AudioSettings::SetClipLength(const std::string& clip, double seconds) {
    if (seconds > 0)
        State().lengths[clip] = seconds;
    else
        State().lengths.erase(clip);
}

double AudioSettings::ClipLength(std::string_view clip) {
    const auto& lengths = State().lengths;
    auto it = lengths.find(clip);
    return it == lengths.end() ? 0 : it->second;
}

// Clears a pause without recording a Resume.
void AudioSettings::Reset() { State() = {}; }

std::string_view ToString(AudioEventKind kind) {
    switch (kind) {
        case AudioEventKind::Play:
            return "play";
        case AudioEventKind::Stop:
            return "stop";
        case AudioEventKind::End:
            return "end";
        case AudioEventKind::Pause:
            return "pause";
        case AudioEventKind::Resume:
            return "resume";
    }
    return "?";
}

AudioLog& AudioLog::Get() {
    static AudioLog log;
    return log;
}

void AudioLog::Record(AudioEvent event) {
    events_.push_back(std::move(event));
    while (events_.size() > kCapacity) events_.pop_front();
}

std::vector<AudioEvent> AudioLog::Take() {
    std::vector<AudioEvent> out(std::make_move_iterator(events_.begin()),
                                std::make_move_iterator(events_.end()));
    // The strings were moved out, so the emptied events must go too.
    events_.clear();
    return out;
}

}  // namespace dovo
