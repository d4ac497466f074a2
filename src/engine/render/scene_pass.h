#pragma once
// The 3D picture: a shadow map from the main light (when the quality level has shadows), the
// opaque meshes batched by mesh and texture, the see-through meshes back to front, then the
// particle quads. Lighting is one directional light plus ambient, with exponential fog.
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/quality_profile.h"
#include "engine/graphics/scene_view.h"
#include "engine/render/gl.h"
#include "engine/render/gpu_mesh.h"

namespace dovo {

class TextureCache;

class ScenePass {
    struct Key {
        explicit Key() = default;
    };

public:
    struct Stats {
        int drawCalls = 0;
        int meshesDrawn = 0;
        int shadowCasters = 0;
        int particles = 0;
    };

    /// Needs a current GL context; null, with `error` set, when the shaders do not build.
    static std::unique_ptr<ScenePass> Create(std::string& error);
    explicit ScenePass(Key) {}  // use Create
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    /// Clears the bound framebuffer (width x height pixels) to the camera's colour and draws
    /// `view` into it. Leaves depth testing and blending off.
    void Draw(const SceneView& view, const QualityProfile& quality, int width, int height,
              TextureCache& textures);
    const Stats& stats() const { return stats_; }

private:
    struct Item {
        const MeshDraw* draw;
        GLuint texture;
    };
    struct Batch {
        PrimitiveMesh mesh;
        GLuint texture;
        std::size_t first;
        int count;
    };
    bool Init(std::string& error);
    Mat4 FitShadow(const SceneView& view, const QualityProfile& quality) const;
    void DrawShadowMap(const SceneView& view, const QualityProfile& quality,
                       const Mat4& lightViewProj);
    void DrawParticles(const SceneView& view, TextureCache& textures);
    void EnsureShadowMap(int size);

    GLuint litPrograms_[4] = {}, depthProgram_ = 0, particleProgram_ = 0;
    std::unique_ptr<GpuMesh> meshes_[kPrimitiveMeshCount];
    GLuint instanceBuffer_ = 0;
    GLuint particleVao_ = 0, particleQuad_ = 0, particleBuffer_ = 0;
    GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0;
    int shadowSize_ = 0;
    std::vector<MeshInstance> instances_;
    std::vector<Item> solid_, seeThrough_, casting_;  // this frame's sorting, storage reused
    std::vector<Batch> opaque_, transparent_, casters_;
    std::vector<float> particleData_;
    Stats stats_;
};

}  // namespace dovo
