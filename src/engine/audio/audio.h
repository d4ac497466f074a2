#pragma once
// Engine audio services: the global audio pause, the lengths of the clips the synthesizer
// knows, and the log of every play and stop that headless tests and the frontend read. Each
// world has its own (AudioSettings::Of, AudioLog::Of): "global" is across the world's scenes.
// No sound files exist: a clip is a name ("engine", "trash", "levelComplete", "levelFail",
// "click") that the frontend's synthesizer turns into sound. Main thread only.
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace dovo {

/// The audio settings of a world; they live as long as it, across scenes.
class AudioSettings final : public Subsystem {
public:
    /// The settings of `world`, made on first use: not paused, no clip lengths.
    static AudioSettings& Of(World& world);
    /// The settings of `world`, or null when it has none yet (nothing is paused then).
    static const AudioSettings* Find(const World& world) {
        return world.GetSubsystem<AudioSettings>();
    }

    /// Settings of `world`, which records their changes in its AudioLog; use Of.
    explicit AudioSettings(World& world) : world_(world) {}

    /// Pauses or resumes all sound. While paused nothing is heard and playback positions hold;
    /// sources keep their playing state. A change is recorded in the AudioLog.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }
    /// Length in seconds of a clip, told by whoever synthesizes it; 0 forgets it.
    /// A non-looping source whose clip length is known ends by itself after that long.
    void SetClipLength(const std::string& clip, double seconds);
    /// The clip's length in seconds, or 0 when unknown (the source then plays until stopped).
    double ClipLength(std::string_view clip) const;

private:
    World& world_;
    bool paused_ = false;
    std::map<std::string, double, std::less<>> lengths_;
};

enum class AudioEventKind { Play, Stop, End, Pause, Resume };
/// "play", "stop", "end", "pause", "resume".
std::string_view ToString(AudioEventKind kind);

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    std::string clip;  // empty for Pause and Resume
    std::string path;  // object path of the source, "A/B/C"; empty for Pause and Resume
    double time = 0;   // real seconds since start (the world's clock)
};

/// Every play and stop of every source, in order: Play (also a restart), Stop (by code, by
/// disabling or hiding the source, or by destroying it), End (a clip that played out),
/// Pause and Resume of the global pause. Keeps the newest kCapacity events.
class AudioLog final : public Subsystem {
public:
    static constexpr std::size_t kCapacity = 4096;
    /// The log of `world`, made on first use.
    static AudioLog& Of(World& world);

    void Record(AudioEvent event);
    /// Events not yet taken, oldest first; valid until the next Record, Take or Clear.
    const std::deque<AudioEvent>& events() const { return events_; }
    /// Events since the last Take, oldest first; empties the log.
    std::vector<AudioEvent> Take();
    void Clear() { events_.clear(); }

private:
    std::deque<AudioEvent> events_;
};

}  // namespace dovo
