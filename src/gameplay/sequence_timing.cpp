/*
 * Sums a sequence's waits for its length and hands out those same waits through one counter that
 * never rewinds, so each run needs a fresh clock.
 */
#include "gameplay/sequence_timing.h"

#include <cassert>

namespace game {
namespace {

double Sum(std::span<const dovo::TimedWait> waits) {
    double seconds = 0;
    for (const dovo::TimedWait& wait : waits)
        if (wait.kind != dovo::WaitKind::Frame) seconds += wait.seconds;
    return seconds;
}

}  // namespace

double SequenceTiming::Length(bool drivesOn) const {
    return Sum(always) + (drivesOn ? Sum(drivingOn) : 0);
}

dovo::TimedWait SequenceClock::Next() {
    const std::size_t i = taken_++;
    if (i < timing_.always.size()) return timing_.always[i];
    // With three waits in always, the fourth call has i = 3 and j = 0, the first of drivingOn.
    const std::size_t j = i - timing_.always.size();
    assert(j < timing_.drivingOn.size() && "a sequence waits more often than its timing says");
    if (j >= timing_.drivingOn.size()) return dovo::NextFrame();
    return timing_.drivingOn[j];
}

}  // namespace game
