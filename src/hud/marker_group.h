#pragma once
// The layer of the radar minimap that holds the marker icons, a child of the inner map; its
// centre is the player's place on the map.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

class MarkerGroup : public dovo::Behaviour {
    DOVO_COMPONENT(MarkerGroup)

    /// This object's rectangle, looked up on first use and kept; null when it has none.
    dovo::RectTransform* MarkerGroupRect() const;

private:
    mutable dovo::Ref<dovo::RectTransform> _rectTransform;
};
