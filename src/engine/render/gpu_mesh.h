#pragma once
// A primitive mesh in GL buffers, drawn instanced: every draw of the same mesh and texture in
// a frame goes out as one call, with the per-object values (matrices, colour, texture
// transform) read from an instance buffer.
#include <cstddef>

#include "engine/graphics/primitive_mesh.h"
#include "engine/render/gl.h"

namespace dovo {

/// Per-object values, laid out as the mesh shaders read them.
struct MeshInstance {
    float model[16];  // object to world, column major
    float normal[9];  // normal matrix (inverse transpose of the model's 3x3)
    float color[4];
    float uv[4];     // tiling xy, offset zw
    float flags[2];  // receives shadows, unlit
};

class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Draws `count` instances read from `instances` (a buffer of MeshInstance) starting at
    /// instance `first`.
    void Draw(GLuint instances, std::size_t first, int count) const;

private:
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
    GLsizei indexCount_ = 0;
};

}  // namespace dovo
