#pragma once
// What a quality level costs the renderer. The levels themselves are data: the project lists
// them (assets/project.json, "qualityLevels", index 0 lowest), and that list is the one place
// a level is defined; a key a level leaves out takes the default below. Software GL must hold
// 60 frames a second at level 2 (bench/window/render_bench.cpp).
namespace dovo {

struct QualityProfile {
    float renderScale = 1;      // 3D picture resolution relative to the window, (0, 2]
    bool shadows = false;       // shadow map from the main light
    int shadowMapSize = 2048;   // texels per side, when shadows are on
    float shadowDistance = 70;  // metres in front of the camera that receive shadows
    float drawDistance = 0;     // metres beyond which meshes are not drawn; 0: the camera's far
                                // plane
    bool blendMipmaps = true;   // minified textures blend two mipmap levels; off: the nearer
                                // one alone, a sixth less of software GL's time at 2 threads
};

}  // namespace dovo
