#pragma once
// Coin arithmetic on the stored balance. Stored integers are 32-bit: a balance that would pass
// the range stays at its end instead of wrapping round to the other sign.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

/// `balance` + `change`, kept within the 32-bit range.
inline int AddCoins(int balance, std::int64_t change) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{balance} + change,
                                                     std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace game
