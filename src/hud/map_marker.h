#pragma once
// A world object that shows on the radar minimap. At start the marker makes its icon, an
// Image named "Marker" under the controller's MarkerGroup; every frame the controller places,
// fades, shows or hides it. The icon goes when the marker goes (its component removed or its
// object destroyed), and is hidden while the marker is inactive or disabled.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"

namespace game {

class MarkerGroup;

class MapMarker : public dovo::Behaviour {
    DOVO_COMPONENT(MapMarker)

    dovo::SpriteRef markerSprite;  // the icon's picture
    float markerSize = 6.5f;       // icon width and height, UI units of the map
    bool isActive = true;          // false hides the icon whatever the distance

    /// The icon made at start; null before start, without a marker group, or once destroyed.
    dovo::Image* MarkerImage() const { return markerImage.Get(); }

    /// Activates the icon's object (nothing without an icon).
    void show();
    /// Deactivates the icon's object (nothing without an icon).
    void hide();
    /// Whether the icon's object is itself active (false without an icon).
    bool isVisible();
    /// The marked object's world position.
    dovo::Vec3 getPosition();
    /// Places the icon's centre at `position` (x, y; UI units from the marker group's centre;
    /// z is ignored, UI has no depth).
    void setLocalPos(const dovo::Vec3& position);
    /// The icon's colour becomes white with alpha `opacity` (0..1).
    void setOpacity(float opacity);

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    dovo::Ref<dovo::Image> markerImage;
    dovo::Ref<dovo::RectTransform> iconRect_;  // the icon's rectangle, moved every frame
    dovo::Ref<MarkerGroup> group_;             // the icon's parent
    bool leaving_ = false;                     // destroyed itself at start: no radar
    dovo::Vec3 position_{0, 0, 0};             // the marked object's, at positionVersion_
    std::uint64_t positionVersion_ = 0;
    bool positionKnown_ = false;
};

}  // namespace game
