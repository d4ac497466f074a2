#pragma once
// The tilt scheme's reading from a device's orientation (the browser's deviceorientation
// events): how far the screen is rolled about the axis the player looks along, as the
// accelerometer's lateral acceleration would say it. Plain arithmetic, so tests hold it without
// a device.
namespace dovo {

/// Lateral acceleration in g along the screen's horizontal axis, -1 (rolled fully left) .. +1
/// (fully right), as VehicleInput::SetTilt takes it, of a device whose orientation events give
/// `betaDeg` (front to back) and `gammaDeg` (left to right) in its natural frame, with its
/// screen turned `screenAngleDeg` from that frame (screen.orientation.angle: 0, 90, 180, 270).
float TiltFromOrientation(double betaDeg, double gammaDeg, double screenAngleDeg);

}  // namespace dovo
