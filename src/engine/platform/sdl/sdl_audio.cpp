#include "engine/platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>
#ifdef DOVO_HAS_ALSA
#include <alsa/asoundlib.h>
#endif

#include "engine/core/log.h"

namespace dovo {
namespace {

#ifdef DOVO_HAS_ALSA
// alsa-lib writes each step of a failed probe to standard error on its own (nine "ALSA lib
// ..." lines on a machine without a sound card). What failed reaches SDL's error anyway, and
// the game says it in one line of its log.
extern "C" void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

std::unique_ptr<SdlAudio> Silent() {
    LogWarning(std::string("AUDIO: no sound device (") + SDL_GetError() +
               "); the game plays silent");
    return nullptr;
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(Mixer& mixer) {
    auto audio = std::make_unique<SdlAudio>(Key{}, mixer);
#ifdef DOVO_HAS_ALSA
    snd_lib_error_set_handler(DropAlsaMessage);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Silent();
    audio->initialised_ = true;
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = 1024;
    want.callback = &SdlAudio::Pull;
    want.userdata = audio.get();
    SDL_AudioSpec have{};
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audio->device_) return Silent();
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Pull(void* self, unsigned char* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * Mixer::kChannels);
    audio->mixer_.Render(reinterpret_cast<float*>(stream), frames);
    audio->frames_ += static_cast<std::uint64_t>(frames);
}

void SdlAudio::SetDevicePaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

std::uint64_t SdlAudio::framesPulled() const {
    SDL_LockAudioDevice(device_);
    const std::uint64_t frames = frames_;
    SDL_UnlockAudioDevice(device_);
    return frames;
}

}  // namespace dovo
