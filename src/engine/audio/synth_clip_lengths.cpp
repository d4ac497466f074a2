// The app tells every run how long the synthesized clips are, window or not.
#include "engine/audio/audio.h"
#include "engine/audio/synth_clips.h"

namespace dovo {

void TellSynthClipLengths(World& world) {
    AudioSettings& audio = AudioSettings::Of(world);
    for (std::string_view name : SynthClipNames())
        audio.SetClipLength(std::string(name), SynthClipSeconds(name));
}

}  // namespace dovo
