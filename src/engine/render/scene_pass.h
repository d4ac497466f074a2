#pragma once
// The 3D picture: a shadow map from the main light (when the quality level has shadows), the
// opaque meshes in view batched by mesh and texture within bands of distance, nearest band
// first and near to far within a batch (so hidden pixels fail the depth test before they are
// shaded), the cut-out ones after them, the see-through meshes back to front, then the particle
// quads; the opaque draws reach the driver in a few pieces. Round meshes small on screen are
// drawn with fewer segments. Lighting is one directional light plus ambient, with exponential
// fog. Each shader variant is built the first time a frame needs it.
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
    /// How far from the eye a mesh can cast a shadow into the picture at `quality`: the
    /// farthest point of the light's box.
    static float ShadowReach(const QualityProfile& quality);

private:
    struct Item {
        const MeshDraw* draw;
        GLuint texture;
        int variant;  // of the lit program
        int band;     // of distance from the camera, nearest 0
        bool coarse;  // small on screen: the round meshes with fewer segments
    };
    struct Batch {
        PrimitiveMesh mesh;
        GLuint texture;
        int variant;
        bool coarse;
        std::size_t first;
        int count;
    };
    enum Variant { kShadows = 1, kFog = 2, kTextured = 4, kCutOut = 8, kVariants = 16 };
    bool Init(std::string& error);
    /// Sorts the meshes of `view` into this frame's solid, see-through and shadow-casting items.
    void SortMeshes(const SceneView& view, int height, TextureCache& textures, bool shadows,
                    const Mat4& lightViewProj);
    /// Makes the sorted items into batches and fills the instance buffer with them, once.
    void FillBatches();
    /// Adds `items` to `batches`, each run of the same band, variant, mesh, detail and texture
    /// one batch when `merge`, and their instances to instances_. Items scaled to nothing drop.
    void AppendBatches(const std::vector<Item>& items, std::vector<Batch>& batches, bool merge);
    Mat4 FitShadow(const SceneView& view, const QualityProfile& quality) const;
    void DrawShadowMap(const SceneView& view, const QualityProfile& quality,
                       const Mat4& lightViewProj);
    void DrawParticles(const SceneView& view, TextureCache& textures);
    void EnsureShadowMap(int size);
    /// The lit program of `variant`, built when first asked for; 0 when it does not build
    /// (logged once).
    GLuint LitProgram(int variant);
    void SetLitUniforms(GLuint program, const SceneView& view, const QualityProfile& quality,
                        bool shadows, const Mat4& lightViewProj);
    void DrawBatches(const std::vector<Batch>& batches, const SceneView& view,
                     const QualityProfile& quality, bool shadows, const Mat4& lightViewProj,
                     std::size_t pieces);

    GLuint litPrograms_[kVariants] = {}, depthProgram_ = 0, particleProgram_ = 0;
    bool litFailed_[kVariants] = {};
    std::unique_ptr<GpuMesh> meshes_[kPrimitiveMeshCount];
    std::unique_ptr<GpuMesh> coarseMeshes_[kPrimitiveMeshCount];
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
