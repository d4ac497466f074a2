#pragma once
// Where a world's mesh renderers are, kept from frame to frame so that a picture visits only
// the meshes within its reach. A city is mostly still: a mesh whose transform has not moved for
// a few frames settles into a grid of cells over the ground, as physics files its static
// colliders in a tree of their own, and the world tells the index when a settled one moves
// again (Transform::WatchMoves). Meshes that move are looked at every frame. The index is a
// service of the world that comes with the first picture (engine/core/world.h); it takes no
// part in the frame, and does no work in a frame that draws nothing. A settled renderer given
// another mesh (a wider one) is seen to have changed when its cell next comes within reach:
// the game sets a renderer's mesh only as it makes the renderer.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/graphics/primitive_mesh.h"

namespace dovo {

class MeshRenderer;

class MeshIndex final : public Subsystem {
public:
    /// A mesh renderer of the world with its object's world matrix.
    struct Entry {
        const MeshRenderer* renderer = nullptr;
        Transform* transform = nullptr;
        Mat4 model{1};
        float scale = 1;                          // the model's largest axis scale
        std::uint64_t version = 0;                // the transform's when model was taken
        PrimitiveMesh mesh = PrimitiveMesh::Box;  // when it settled: its reach in the grid
        std::int32_t cellX = 0, cellZ = 0;
        std::uint32_t slot = 0;   // in its cell's list, the wide list or the moving list
        std::uint16_t still = 0;  // frames seen without a move
        enum class Place : std::uint8_t { Moving, Cell, Wide } place = Place::Moving;
    };

    /// The world's index; made and added to the world on the first call.
    static MeshIndex& Of(World& world);

    /// Brings the index up to date with `world` (rebuilt when its contents changed, moves
    /// taken) and lists, in hierarchy order, every renderer, active or not, enabled or not,
    /// whose mesh may reach within `reach` metres of `centre` on the ground plane; one is left
    /// out only when it surely lies beyond. The list is valid until the next call.
    const std::vector<const Entry*>& Collect(World& world, const Vec3& centre, float reach);

    /// How many times the index was built from the world's list of renderers.
    std::uint64_t rebuilds() const { return rebuilds_; }
    std::size_t settledCount() const { return entries_.size() - moving_.size(); }

    /// A mesh settles after this many frames without a move.
    static constexpr std::uint16_t kSettleFrames = 8;
    /// Edge of a grid cell in metres; a mesh whose radius is over half of it is kept in a list
    /// looked at every frame instead.
    static constexpr float kCellSize = 64;

private:
    void Rebuild(const World& world);
    void Refresh(Entry& e);
    void Settle(std::uint32_t index);
    void Unsettle(std::uint32_t index);
    void Detach(std::uint32_t index);
    std::vector<std::uint32_t>& CellOf(std::int32_t x, std::int32_t z);
    static std::uint64_t CellKey(std::int32_t x, std::int32_t z);

    std::vector<Entry> entries_;  // hierarchy order
    std::vector<std::uint32_t> moving_, wide_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
    // Each settled transform's first entry; the others of the same object follow it.
    std::unordered_map<const Transform*, std::uint32_t> byTransform_;
    std::vector<std::uint32_t> found_, settling_, unsettling_;
    std::vector<Transform*> moved_;
    std::vector<const Entry*> collected_;
    std::uint64_t worldVersion_ = 0;
    std::uint64_t rebuilds_ = 0;
};

}  // namespace dovo
