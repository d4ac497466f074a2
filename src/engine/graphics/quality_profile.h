#pragma once
// What each quality level (0 lowest .. 3 highest) costs the renderer. The settings use levels
// 1 to 3; software GL must hold 60 frames a second at level 2 (bench/render_bench.cpp).
namespace dovo {

struct QualityProfile {
    float renderScale = 1;     // 3D picture resolution relative to the window
    bool shadows = false;      // shadow map from the main light
    int shadowMapSize = 0;     // texels per side
    float shadowDistance = 0;  // metres in front of the camera that receive shadows
};

inline constexpr int kQualityLevels = 4;

/// The profile of quality level `level`; values outside 0..3 are clamped.
QualityProfile QualityProfileFor(int level);

}  // namespace dovo
