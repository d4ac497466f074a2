#pragma once
// Draws a frame: the world through its active camera at the quality level's resolution and
// shadows, scaled up to the window, then the user interface on top at full resolution.
// Needs the GL context current on the calling thread for its whole life.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/quality_profile.h"
#include "engine/graphics/scene_view.h"
#include "engine/graphics/ui_draw_list.h"
#include "engine/render/gl.h"

namespace dovo {

class World;
class TextureCache;
class ScenePass;
class UiPass;

class Renderer {
    struct Key {
        explicit Key() = default;
    };

public:
    struct Stats {
        int width = 0, height = 0;            // window picture
        int sceneWidth = 0, sceneHeight = 0;  // 3D picture before scaling
        int drawCalls = 0;
        int meshesDrawn = 0;
        int shadowCasters = 0;
        int particles = 0;
    };

    /// Sets up shaders, meshes and the font; null, with `error` set, when GL or the font
    /// is not up to it. `assetRoot` holds textures/NAME.png for material textures.
    static std::unique_ptr<Renderer> Create(const std::string& assetRoot, std::string& error);
    explicit Renderer(Key);  // use Create
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws `world` and then `ui` (may be null) into the default framebuffer of width x height
    /// pixels as the quality level's `profile` asks (render scale, shadows, draw distance).
    void Render(World& world, const UiDrawList* ui, int width, int height,
                const QualityProfile& profile);
    /// Draws an already gathered view; for benchmarks and tests that build views by hand.
    void RenderView(const SceneView& view, const UiDrawList* ui, int width, int height,
                    const QualityProfile& profile);
    /// The picture last drawn into the default framebuffer: RGBA8, rows from the top, alpha 255.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;
    const Stats& stats() const { return stats_; }

private:
    void EnsureTarget(int width, int height);

    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<ScenePass> scene_;
    std::unique_ptr<UiPass> ui_;
    SceneView view_;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;  // the scaled 3D picture
    GLuint upscale_ = 0, emptyVao_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    Stats stats_;
};

}  // namespace dovo
