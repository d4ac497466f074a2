#pragma once
// The game's sounds, synthesized at start so no sound files are needed:
//   "engine"         a one-second engine hum that loops seamlessly; pitch it with speed
//   "trash"          trash tumbling into the vehicle: thuds and a rattle
//   "levelComplete"  a rising major arpeggio
//   "levelFail"      a falling, wavering phrase
//   "click"          a short UI tick
#include <span>
#include <string_view>
#include <vector>

namespace dovo {

class World;

/// The clip names above, in that order.
std::span<const std::string_view> SynthClipNames();
/// Length of clip `name` in seconds at pitch 1 (whole samples at any rate may differ by less
/// than one sample); 0 for an unknown name.
double SynthClipSeconds(std::string_view name);
/// Tells the audio settings of `world` the length of every clip above, so that a one-shot source
/// ends when its sound does. Every run of the app does this at start, headless too, so sources
/// end in the same frame with and without a window.
void TellSynthClipLengths(World& world);
/// Mono samples in [-1, 1] of clip `name` at `sampleRate` Hz; empty for an unknown name.
/// The same arguments always give the same samples.
std::vector<float> SynthesizeClip(std::string_view name, int sampleRate);

}  // namespace dovo
