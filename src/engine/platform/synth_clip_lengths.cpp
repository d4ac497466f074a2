// Every run knows how long the synthesized clips are, window or not.
#include "engine/anim/audio.h"
#include "engine/app/app.h"
#include "engine/platform/synth_clips.h"

namespace dovo {

void TellSynthClipLengths() {
    for (std::string_view name : SynthClipNames())
        AudioSettings::SetClipLength(std::string(name), SynthClipSeconds(name));
}

namespace {

[[maybe_unused]] const bool kJoinsEveryRun = [] {
    App::RegisterStartHook([](App&) { TellSynthClipLengths(); });
    return true;
}();

}  // namespace

}  // namespace dovo
