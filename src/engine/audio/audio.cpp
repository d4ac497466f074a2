/*
 * Keeps two services per world: the settings, with the pause flag and clip lengths, and the log of
 * audio events. A change of the pause flag writes an event into the same world's log, where it
 * waits until Take drains it or newer events push it out.
 */
#include "engine/audio/audio.h"

#include <utility>

#include "engine/core/world.h"

namespace dovo {

AudioSettings& AudioSettings::Of(World& world) {
    return world.GetOrAddSubsystem<AudioSettings>(world);
}

void AudioSettings::SetPaused(bool paused) {
    // Repeated calls with the same value stop here, so the log gets one event per real change.
    if (paused_ == paused) return;
    paused_ = paused;
    const AudioEventKind kind = paused ? AudioEventKind::Pause : AudioEventKind::Resume;
    AudioLog::Of(world_).Record({kind, {}, {}, world_.time().realtimeSinceStartup});
}

void AudioSettings::SetClipLength(const std::string& clip, double seconds) {
    // Zero, a negative length and NaN all fail this test and make the clip unknown.
    if (seconds > 0)
        lengths_[clip] = seconds;
    else
        lengths_.erase(clip);
}

double AudioSettings::ClipLength(std::string_view clip) const {
    auto it = lengths_.find(clip);
    return it == lengths_.end() ? 0 : it->second;
}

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

AudioLog& AudioLog::Of(World& world) { return world.GetOrAddSubsystem<AudioLog>(); }

void AudioLog::Record(AudioEvent event) {
    events_.push_back(std::move(event));
    while (events_.size() > kCapacity) events_.pop_front();
}

std::vector<AudioEvent> AudioLog::Take() {
    std::vector<AudioEvent> out(std::make_move_iterator(events_.begin()),
                                std::make_move_iterator(events_.end()));
    // The moved-from events are still in the deque, so it has to be emptied as well.
    events_.clear();
    return out;
}

}  // namespace dovo
