/*
 * Turns the optional area component into the frame the controls lie in: the whole screen for a
 * null area, no frame for a hidden one, otherwise the object's laid-out rectangle.
 */
#include "engine/vehicle/drive_controls_area.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/rect_layout.h"

namespace dovo {

std::optional<ControlsFrame> ControlsFrameIn(const DriveControlsArea* area, Vec2 screen) {
    if (!area) return ControlsFrame::In({0, 0, screen.x, screen.y});
    if (!area->isActiveAndEnabled()) return std::nullopt;
    const WindowBox box = WindowBoxOf(LayoutOf(area->gameObject()), screen.y);
    // Written as a negated test so that a NaN size counts as empty too.
    if (!(box.width() > 0) || !(box.height() > 0)) return std::nullopt;  // scaled to nothing
    return ControlsFrame::In({box.left, box.top, box.width(), box.height()});
}

DOVO_REFLECT(DriveControlsArea, type) { type.Base<Behaviour>(); }

}  // namespace dovo
