#pragma once
// The audio device: pulls the mixer's output on SDL's audio thread. A machine without sound
// plays silently; the game goes on.
#include <memory>

#include "engine/audio/mixer.h"

namespace dovo {

class SdlAudio {
    struct Key {
        explicit Key() = default;
    };

public:
    /// Opens the default output for `mixer` (which must outlive this); null, logged, when
    /// there is no audio device.
    static std::unique_ptr<SdlAudio> Open(Mixer& mixer);
    SdlAudio(Key, Mixer& mixer) : mixer_(mixer) {}  // use Open
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Stops or restarts the device (the mixer keeps its voices where they are).
    void SetDevicePaused(bool paused);
    /// Stereo frames the device has pulled so far.
    std::uint64_t framesPulled() const;

private:
    static void Pull(void* self, unsigned char* stream, int bytes);
    Mixer& mixer_;
    std::uint32_t device_ = 0;
    bool initialised_ = false;
    std::uint64_t frames_ = 0;  // written on the audio thread, read under the device lock
};

}  // namespace dovo
