/*
 * Goes through the world's InputCover components and answers true at the first one that is active
 * and enabled.
 */
#include "engine/ui/input_cover.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace dovo {

bool InputCoverShown(World& world) {
    for (const InputCover* cover : world.FindObjectsOfType<InputCover>())
        if (cover->isActiveAndEnabled()) return true;
    return false;
}

DOVO_REFLECT(InputCover, type) { type.Base<Behaviour>(); }

}  // namespace dovo
