#pragma once
// Helpers of the window tests: a small scene built in code and ways to look at a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/image_decode.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/quality_profile.h"
#include "engine/graphics/render_settings.h"
#include "engine/platform/png_file.h"
#include "engine/platform/sdl/sdl_backend.h"
#include "engine/render/renderer.h"
#include "engine/scene/project.h"

namespace dovo::test {

/// The shipped project's quality levels, lowest first (assets/project.json).
inline const std::vector<QualityProfile>& ShippedQualityLevels() {
    static const std::vector<QualityProfile> levels = [] {
        Project project;
        std::string error;
        std::vector<QualityProfile> out;
        if (!LoadProject(std::string(DOVO_SOURCE_DIR) + "/assets/project.json", project, error))
            ADD_FAILURE() << error;
        for (const QualityLevel& level : project.qualityLevels) out.push_back(level.profile);
        return out;
    }();
    return levels;
}
/// The profile of shipped quality level `level`.
inline QualityProfile ShippedQuality(int level) {
    return ShippedQualityLevels().at(static_cast<std::size_t>(level));
}

/// RGBA8 rows from the top, as the renderer reads them back.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    /// Variance of the brightness over all pixels: 0 for a blank picture.
    double BrightnessVariance() const {
        double sum = 0, sum2 = 0;
        const double n = static_cast<double>(width) * height;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            const double v = (rgba[i] + rgba[i + 1] + rgba[i + 2]) / 3.0;
            sum += v;
            sum2 += v * v;
        }
        return sum2 / n - (sum / n) * (sum / n);
    }
    /// Pixels whose colour is dominated by one channel (0 red, 1 green, 2 blue): count and
    /// centre.
    struct Blob {
        int count = 0;
        double x = 0, y = 0;
    };
    Blob Dominant(int channel, int margin = 60) const {
        Blob b;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = At(x, y);
                const int c = p[channel], o1 = p[(channel + 1) % 3], o2 = p[(channel + 2) % 3];
                if (c - o1 > margin && c - o2 > margin) {
                    ++b.count;
                    b.x += x;
                    b.y += y;
                }
            }
        if (b.count) {
            b.x /= b.count;
            b.y /= b.count;
        }
        return b;
    }
};

/// The picture in the PNG file at `path` (a screenshot); empty when it does not read.
inline Picture LoadPicture(const std::string& path) {
    std::string error;
    TexturePixels pixels = LoadImageFile(path, {}, error);
    if (pixels.empty()) ADD_FAILURE() << path << ": " << error;
    return Picture{pixels.width, pixels.height, std::move(pixels.rgba)};
}

/// With DOVO_WINDOW_TEST_PICTURES set to a folder, writes `p` there as NAME.png, so a person
/// can look at what a test saw.
inline void KeepPicture(const Picture& p, const std::string& name) {
    const char* dir = std::getenv("DOVO_WINDOW_TEST_PICTURES");
    if (!dir) return;
    WritePng(std::string(dir) + "/" + name + ".png", p.width, p.height, p.rgba.data());
}

/// The picture `backend` draws of `world` now at shipped quality 2, its UI included, read back
/// before it is shown (and kept as NAME, as KeepPicture does).
inline Picture Look(SdlBackend& backend, World& world, int width, int height,
                    const std::string& name) {
    backend.session().Present();
    backend.renderer().Render(world, &backend.session().ui(), width, height, ShippedQuality(2));
    Picture p{width, height, backend.renderer().ReadPixels(width, height)};
    backend.window().Swap();
    KeepPicture(p, name);
    return p;
}

/// Quiet SDL: no sound card needed.
inline void UseDummyAudio() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

inline MeshRenderer& AddMesh(World& world, const char* name, PrimitiveMesh mesh, Vec3 position,
                             Color color, Vec3 scale = {1, 1, 1}) {
    GameObject& go = world.CreateObject(name);
    go.transform().SetPosition(position);
    go.transform().SetLocalScale(scale);
    auto* r = go.AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material().color = color;
    return *r;
}

/// A camera at the origin looking along +z, the sun from above behind, a grey ground one
/// metre down, a red box on the right (+x), a green one on the left and a blue one above.
inline void BuildBoxScene(World& world) {
    GameObject& cam = world.CreateObject("Camera");
    cam.AddComponent<Camera>()->backgroundColor = {0.5f, 0.7f, 0.9f, 1};
    GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({60, 20, 0});
    sun.AddComponent<Light>();
    world.CreateObject("Settings").AddComponent<RenderSettings>();
    AddMesh(world, "Ground", PrimitiveMesh::Plane, {0, -1, 10}, {0.6f, 0.6f, 0.6f, 1}, {4, 1, 4});
    AddMesh(world, "Red", PrimitiveMesh::Box, {2.5f, 0, 8}, {1, 0.1f, 0.1f, 1});
    AddMesh(world, "Green", PrimitiveMesh::Box, {-2.5f, 0, 8}, {0.1f, 1, 0.1f, 1});
    AddMesh(world, "Blue", PrimitiveMesh::Sphere, {0, 2, 8}, {0.1f, 0.2f, 1, 1});
}

}  // namespace dovo::test
