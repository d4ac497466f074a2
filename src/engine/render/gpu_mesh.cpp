/*
 * Uploads a mesh once and draws many copies of it with one call. The constructor records the
 * per-vertex layout and the index buffer in a vertex array object; Draw points the per-instance
 * attributes at the caller's buffer each time, since the buffer and the first instance can differ
 * between calls. Construction, drawing and destruction all need the GL context current.
 */
#include "engine/render/gpu_mesh.h"

namespace dovo {
namespace {

// Attribute locations shared with the shaders of scene_pass.cpp.
enum : GLuint {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    // A matrix attribute takes one location per column: four vec4 for the model, three vec3 for
    // the normal matrix.
    kModel = 3,         // 3..6
    kNormalMatrix = 7,  // 7..9
    kColor = 10,
    kUvTransform = 11,
    kFlags = 12
};

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

GpuMesh::GpuMesh(const MeshData& data) : indexCount_(static_cast<GLsizei>(data.indices.size())) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array object stores the index buffer binding, so this has to happen while vao_ is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
    for (GLuint a = kModel; a <= kFlags; ++a) {
        glEnableVertexAttribArray(a);
        // Divisor 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &indices_);
}

void GpuMesh::Draw(GLuint instances, std::size_t first, int count) const {
    if (count <= 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    constexpr GLsizei stride = sizeof(MeshInstance);
    // OpenGL ES 3.0 has no draw call with a base instance, so `first` becomes a byte offset. A
    // MeshInstance is 35 floats, 140 bytes: first = 10 gives a base of 1400, and the model column
    // with i = 2 starts at 1432.
    const std::size_t base = first * sizeof(MeshInstance);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(MeshInstance, model) + i * 16));
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(kNormalMatrix + i, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(MeshInstance, normal) + i * 12));
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(kUvTransform, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, uv)));
    glVertexAttribPointer(kFlags, 2, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, flags)));
    // The null pointer means offset 0 in the bound index buffer; the index type has to match the
    // 16-bit indices uploaded.
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr, count);
    glBindVertexArray(0);
}

}  // namespace dovo
