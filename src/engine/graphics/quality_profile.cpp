/*
 * Looks up a level's profile in a constant table, clamping the level so that out-of-range values
 * get the nearest end.
 */
#include "engine/graphics/quality_profile.h"

#include <algorithm>

namespace dovo {

QualityProfile QualityProfileFor(int level) {
    static constexpr QualityProfile kProfiles[kQualityLevels] = {
        {0.5f, false, 0, 0},
        {0.75f, false, 0, 0},
        {1.0f, false, 0, 0},
        {1.0f, true, 2048, 70},
    };
    return kProfiles[std::clamp(level, 0, kQualityLevels - 1)];
}

}  // namespace dovo
