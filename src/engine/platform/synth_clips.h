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

/// The clip names above, in that order.
std::span<const std::string_view> SynthClipNames();
/// Mono samples in [-1, 1] of clip `name` at `sampleRate` Hz; empty for an unknown name.
/// The same arguments always give the same samples.
std::vector<float> SynthesizeClip(std::string_view name, int sampleRate);

}  // namespace dovo
