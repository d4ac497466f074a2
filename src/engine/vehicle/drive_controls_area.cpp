#include "engine/vehicle/drive_controls_area.h"

#include "engine/core/reflect.h"

namespace dovo {

DOVO_REFLECT(DriveControlsArea, type) { type.Base<Behaviour>(); }

}  // namespace dovo
