#pragma once
// The software mixer: voices playing the synthesized clips (synth_clips.h) with a volume, a
// pitch and an optional loop, mixed to stereo floats. The SDL audio device pulls the mix on
// its own thread; every call here is safe from the main thread meanwhile.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovo {

class Mixer {
public:
    using Voice = std::uint32_t;  // 0 is no voice
    static constexpr int kChannels = 2;

    /// What a voice is doing now.
    struct VoiceState {
        std::string clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        double seconds = 0;  // into the clip, at pitch 1
    };

    /// Synthesizes every clip for `sampleRate` Hz.
    explicit Mixer(int sampleRate = 48000);

    /// Starts clip `clip` ("engine", "trash", "levelComplete", "levelFail", "click") at
    /// `volume` (0..1) and `pitch` (playback speed, 1 = as made; 0.1..4), `startSeconds` into
    /// the clip (wrapped for a loop). Returns the voice, or 0 for an unknown clip (logged). A
    /// voice that does not loop ends by itself.
    Voice Play(std::string_view clip, float volume = 1, float pitch = 1, bool loop = false,
               double startSeconds = 0);
    void SetVolume(Voice voice, float volume);
    void SetPitch(Voice voice, float pitch);
    void SetLoop(Voice voice, bool loop);
    void Stop(Voice voice);
    void StopAll();
    bool IsPlaying(Voice voice) const;
    /// The state of `voice`, or nothing once it has ended or was stopped.
    std::optional<VoiceState> State(Voice voice) const;
    std::size_t playingCount() const;

    /// Silences everything and freezes the voices where they are; off resumes them.
    void SetPaused(bool paused);
    bool paused() const;

    /// Writes `frames` stereo frames (interleaved left, right) of the mix into `out`.
    void Render(float* out, int frames);
    int sampleRate() const { return sampleRate_; }
    /// Seconds of clip `clip` at pitch 1; 0 for an unknown clip.
    double ClipSeconds(std::string_view clip) const;

private:
    struct Playing {
        Voice id;
        const std::string* clip;
        const std::vector<float>* samples;
        double position;  // in samples
        float volume;
        float pitch;
        bool loop;
    };
    Playing* Find(Voice voice);

    int sampleRate_;
    std::map<std::string, std::vector<float>, std::less<>> clips_;  // fixed after construction
    mutable std::mutex mutex_;
    std::vector<Playing> voices_;
    Voice nextVoice_ = 1;
    bool paused_ = false;
};

}  // namespace dovo
