/*
 * Builds each primitive mesh in a table and checks its geometry for size, winding and normals. One
 * parameterised test runs per table row: it gathers the vertex extents, then walks the index list
 * three at a time, comparing each triangle's cross product with its vertex normals. Closed shapes
 * get two further checks that an open sheet cannot pass.
 */
#include "engine/graphics/primitive_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dovo {
namespace {

struct MeshCase {
    PrimitiveMesh kind;
    const char* name;
    // Exact extents, not just limits: the test compares both ends of each axis within 1e-3, so a
    // mesh that is too small fails too.
    Vec3 min, max;
    bool closed;
};

const MeshCase kMeshes[] = {
    {PrimitiveMesh::Box, "Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveMesh::Sphere, "Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveMesh::Cylinder, "Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {PrimitiveMesh::Wheel, "Wheel", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveMesh::Plane, "Plane", {-5, 0, -5}, {5, 0, 5}, false},
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

class PrimitiveMeshTest : public testing::TestWithParam<MeshCase> {};

TEST_P(PrimitiveMeshTest, SizeWindingAndNormals) {
    const MeshCase& c = GetParam();
    const MeshData mesh = BuildPrimitiveMesh(c.kind);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);

    // Starts inside out so that the first vertex sets both corners.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_TRUE(v.uv.x >= -1e-5f && v.uv.x <= 1 + 1e-5f && v.uv.y >= -1e-5f &&
                    v.uv.y <= 1 + 1e-5f);
        EXPECT_LE(glm::length(v.position), PrimitiveBoundingRadius(c.kind) + 1e-4f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lo[axis], c.min[axis], 1e-3f) << "axis " << axis;
        EXPECT_NEAR(hi[axis], c.max[axis], 1e-3f) << "axis " << axis;
    }

    // Every triangle is clockwise seen from outside (cross product outward, agreeing with the
    // vertex normals), and a closed mesh has no holes: its area vectors sum to zero.
    Vec3 areaSum(0);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
        const auto& a = mesh.vertices[mesh.indices[i]];
        const auto& b = mesh.vertices[mesh.indices[i + 1]];
        const auto& d = mesh.vertices[mesh.indices[i + 2]];
        const Vec3 n = glm::cross(b.position - a.position, d.position - a.position);
        ASSERT_GT(glm::length(n), 0.0f) << "degenerate triangle " << i / 3;
        EXPECT_GT(glm::dot(n, a.normal + b.normal + d.normal), 0) << "triangle " << i / 3;
        if (c.closed) {
            // The sum of the corners is three times the centroid. These closed shapes are convex
            // around the origin, so an outward normal must point the same way as the centroid.
            EXPECT_GT(glm::dot(n, a.position + b.position + d.position), 0);
        }
        areaSum += n;
    }
    if (c.closed) {
        EXPECT_LT(glm::length(areaSum), 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveMeshTest, testing::ValuesIn(kMeshes),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace dovo
