#pragma once
#include <cstdint>

namespace dovo {

/// The clocks of one world. Game time is real time times the time scale; game deltas are
/// capped at maximumDeltaTime so a long stall does not teleport the game.
struct Time {
    double timeScale = 1;
    double deltaTime = 0;          // game seconds of this frame (the fixed step inside one)
    double unscaledDeltaTime = 0;  // real seconds of this frame
    double time = 0;               // game seconds since start
    double realtimeSinceStartup = 0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0;  // game time of the last fixed step
    double maximumDeltaTime = 1.0 / 3.0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace dovo
