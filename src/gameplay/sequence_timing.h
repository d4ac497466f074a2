#pragma once
// The timing of a vehicle's pickup or dropoff sequence: its waits, in the order its routine
// takes them. The routine waits on these very values, and the sequence's length (what the HUD's
// ring fills over) is their sum, so the two cannot drift apart. Main thread only.
#include <cstddef>
#include <span>

#include "engine/core/routine.h"

namespace game {

struct SequenceTiming {
    /// The waits of every run, from the button press to the point where a sequence that ends
    /// the level stops (the level's last basket picked; a dropoff in the level mode).
    std::span<const dovo::TimedWait> always;
    /// The waits after those, taken only when the vehicle drives on after the sequence.
    std::span<const dovo::TimedWait> drivingOn;

    /// Seconds from the press to the end, with or without the driving-on waits; a game-time
    /// wait counts as at a time scale of 1.
    double Length(bool drivesOn) const;
};

/// Hands out a timing's waits one after another, as its routine takes them: those of `always`,
/// then those of `drivingOn`.
class SequenceClock {
public:
    explicit SequenceClock(const SequenceTiming& timing) : timing_(timing) {}

    /// The next wait. Asking past the last is a mistake in the routine: it asserts, and a
    /// release build waits one frame.
    dovo::TimedWait Next();

private:
    const SequenceTiming& timing_;  // a table of the vehicle's, alive for the whole run
    std::size_t taken_ = 0;
};

}  // namespace game
