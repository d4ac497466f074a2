/*
 * Gives the icons' parent layer its rectangle and the counter-rotation that cancels the turn of
 * the map, both computed on demand and kept.
 */
#include "hud/marker_group.h"

#include "engine/core/reflect.h"

namespace game {

dovo::RectTransform* MarkerGroup::MarkerGroupRect() const {
    if (!_rectTransform) _rectTransform = gameObject().GetComponent<dovo::RectTransform>();
    return _rectTransform.Get();
}

const dovo::Quat& MarkerGroup::UprightRotation() const {
    const dovo::Transform& t = transform();
    if (t.version() != uprightVersion_) {
        // Parent rotation times its inverse is the identity, so a child with this local rotation
        // stands unturned in the world: a group turned 30 degrees about z yields -30.
        upright_ = glm::inverse(t.rotation());
        uprightVersion_ = t.version();
    }
    return upright_;
}

DOVO_REFLECT(MarkerGroup, type) {
    type.Base<dovo::Behaviour>()
        .State("_rectTransform", &MarkerGroup::_rectTransform)
        .Property<dovo::Ref<dovo::RectTransform>>(
            "MarkerGroupRect", [](const MarkerGroup& g) { return dovo::Ref(g.MarkerGroupRect()); },
            nullptr);
}

}  // namespace game
