/*
 * Keeps the index of every mesh renderer's entry in exactly one list: moving, wide, or one grid
 * cell. Collect drives it all: it rebuilds if the world's version changed, returns moved meshes to
 * the moving list, gathers candidates from the three kinds of list, and only then shifts entries
 * between them. Lists hold indexes into entries_, which changes size only in Rebuild, so indexes
 * and entry pointers hold until then.
 */
#include "engine/graphics/mesh_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/graphics/mesh_renderer.h"

namespace dovo {
namespace {

constexpr float kWideRadius = MeshIndex::kCellSize / 2;

// The columns of the matrix are the scaled axes, so their lengths are the scales whatever the
// rotation. Taking the largest keeps a bounding sphere big enough under uneven scale: (1, 2, 3)
// gives 3.
float MaxAxisScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

constexpr float kEverywhere = std::numeric_limits<float>::max() / 4;

// Floor, not truncation, keeps cells equally wide across zero: -1 m is in cell -1, 63 m in cell 0
// and 130 m in cell 2.
std::int32_t CellCoord(float metres) {
    const float cell = std::floor(metres / MeshIndex::kCellSize);
    // Far out (or not a number) everything shares the edge cells: still found, only slower.
    constexpr float kLimit = 1 << 20;
    // The clamp comes before the cast because converting a float outside the integer's range is
    // undefined; a NaN becomes cell 0.
    return static_cast<std::int32_t>(std::clamp(std::isnan(cell) ? 0.0f : cell, -kLimit, kLimit));
}

}  // namespace

MeshIndex& MeshIndex::Of(World& world) { return world.GetOrAddSubsystem<MeshIndex>(); }

// Packs x into the high half and z into the low. Each goes through an unsigned 32-bit value first,
// or a negative z would sign-extend over x: (1, -1) gives 0x00000001FFFFFFFF.
std::uint64_t MeshIndex::CellKey(std::int32_t x, std::int32_t z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint32_t>(z);
}

std::vector<std::uint32_t>& MeshIndex::CellOf(std::int32_t x, std::int32_t z) {
    return cells_[CellKey(x, z)];
}

// Starts over with every entry in the moving list, so all settling is earned again.
void MeshIndex::Rebuild(const World& world) {
    entries_.clear();
    moving_.clear();
    wide_.clear();
    cells_.clear();
    byTransform_.clear();
    const auto renderers = world.FindObjectsOfType<MeshRenderer>(true);
    entries_.reserve(renderers.size());
    moving_.reserve(renderers.size());
    for (const MeshRenderer* r : renderers) {
        Entry e;
        e.renderer = r;
        e.transform = &r->transform();
        // Any value unlike the current version makes the next Collect call Refresh; unsigned
        // wrap-around from 0 does no harm.
        e.version = e.transform->version() - 1;  // taken at the first look
        e.slot = static_cast<std::uint32_t>(moving_.size());
        const auto index = static_cast<std::uint32_t>(entries_.size());
        moving_.push_back(index);
        // Keeps the first index when an object has several renderers; Collect walks on from it
        // through the neighbours with the same transform.
        byTransform_.try_emplace(e.transform, index);
        entries_.push_back(e);
    }
    worldVersion_ = world.version();
    ++rebuilds_;
}

void MeshIndex::Refresh(Entry& e) {
    e.model = e.transform->localToWorld();
    e.scale = MaxAxisScale(e.model);
    e.version = e.transform->version();
}

// Removes in constant time by moving the list's last index into the gap: taking 7 out of [4, 7, 9]
// leaves [4, 9], and 9's slot becomes 1. The entry's own place and slot are stale afterwards, so
// the caller must file it again at once.
void MeshIndex::Detach(std::uint32_t index) {
    Entry& e = entries_[index];
    std::vector<std::uint32_t>& list = e.place == Entry::Place::Moving ? moving_
                                       : e.place == Entry::Place::Wide ? wide_
                                                                       : CellOf(e.cellX, e.cellZ);
    list[e.slot] = list.back();
    entries_[list[e.slot]].slot = e.slot;
    list.pop_back();
}

void MeshIndex::Settle(std::uint32_t index) {
    Detach(index);
    Entry& e = entries_[index];
    e.mesh = e.renderer->mesh;
    const Vec3 at(e.model[3]);
    std::vector<std::uint32_t>* list = &wide_;
    e.place = Entry::Place::Wide;
    // A bounding radius of 0.9 at scale 30 reaches 27 m and fits a cell; at scale 40 it reaches 36
    // m and goes to the wide list. A NaN fails the test and is wide too, so it is still listed.
    if (PrimitiveBoundingRadius(e.mesh) * e.scale <= kWideRadius) {
        e.cellX = CellCoord(at.x);
        e.cellZ = CellCoord(at.z);
        e.place = Entry::Place::Cell;
        list = &CellOf(e.cellX, e.cellZ);
    }
    e.slot = static_cast<std::uint32_t>(list->size());
    list->push_back(index);
    // The transform's own object only: a settled mesh's move comes back through the world.
    e.transform->WatchMoves(MoveWatcher::Pictures);
}

void MeshIndex::Unsettle(std::uint32_t index) {
    Entry& e = entries_[index];
    // An entry can be reported as moved when it is already in the moving list; filing it twice
    // would break the one-list rule.
    if (e.place == Entry::Place::Moving) return;
    Detach(index);
    e.place = Entry::Place::Moving;
    e.still = 0;
    e.slot = static_cast<std::uint32_t>(moving_.size());
    moving_.push_back(index);
}

const std::vector<const MeshIndex::Entry*>& MeshIndex::Collect(World& world, const Vec3& centre,
                                                               float reach) {
    std::vector<const Entry*>& out = collected_;
    out.clear();
    if (world.version() != worldVersion_) Rebuild(world);
    // Settled meshes that moved go back to being looked at every frame.
    world.TakeMoved(MoveWatcher::Pictures, moved_);
    // Done before the moving list is walked, so that a mesh that moved gets its new matrix in this
    // same call.
    for (const Transform* t : moved_) {
        const auto it = byTransform_.find(t);
        if (it == byTransform_.end()) continue;
        for (std::uint32_t i = it->second; i < entries_.size() && entries_[i].transform == t; ++i)
            Unsettle(i);
    }

    found_.clear();
    settling_.clear();
    for (std::uint32_t index : moving_) {
        Entry& e = entries_[index];
        if (e.version != e.transform->version()) {
            Refresh(e);
            e.still = 0;
        } else if (++e.still >= kSettleFrames) {
            // Only noted here, since Settle would reorder the list being walked.
            settling_.push_back(index);
        }
        found_.push_back(index);
    }
    found_.insert(found_.end(), wide_.begin(), wide_.end());

    unsettling_.clear();
    auto take = [&](const std::vector<std::uint32_t>& cell) {
        for (std::uint32_t index : cell) {
            // A settled mesh whose renderer took another mesh since: its reach has changed.
            if (entries_[index].renderer->mesh != entries_[index].mesh)
                unsettling_.push_back(index);
            found_.push_back(index);
        }
    };
    // Cells whose meshes may reach within `reach` of the centre: their centres lie within
    // reach plus the widest radius a cell holds.
    const float span = reach + kWideRadius;
    // Written as a negation so that a NaN span, like an infinite one, visits every cell.
    if (!(span < kEverywhere)) {
        for (const auto& [key, cell] : cells_) take(cell);
    } else {
        const std::int32_t x0 = CellCoord(centre.x - span), x1 = CellCoord(centre.x + span);
        const std::int32_t z0 = CellCoord(centre.z - span), z1 = CellCoord(centre.z + span);
        // With centre x = 100 and reach 200 the span is 232, so x runs over cells -3 to 5, nine of
        // them. Doubles hold the product, which at the clamped limits is far beyond 32 bits.
        const double square =
            (static_cast<double>(x1) - x0 + 1) * (static_cast<double>(z1) - z0 + 1);
        if (square > static_cast<double>(cells_.size())) {
            // Fewer cells hold meshes than the square covers: look at those.
            for (const auto& [key, cell] : cells_) {
                // Undoes CellKey; the signed cast brings negative coordinates back.
                const auto x = static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32));
                const auto z = static_cast<std::int32_t>(static_cast<std::uint32_t>(key));
                if (x >= x0 && x <= x1 && z >= z0 && z <= z1) take(cell);
            }
        } else {
            for (std::int32_t x = x0; x <= x1; ++x)
                for (std::int32_t z = z0; z <= z1; ++z)
                    if (const auto it = cells_.find(CellKey(x, z)); it != cells_.end())
                        take(it->second);
        }
    }
    // Each is in one list, listed once above; moving them between lists waits till here.
    for (std::uint32_t index : unsettling_) Unsettle(index);
    for (std::uint32_t index : settling_) Settle(index);

    // Swapping on removal scrambles the lists, but indexes were given out in hierarchy order, so
    // sorting them restores it.
    std::sort(found_.begin(), found_.end());
    out.reserve(found_.size());
    for (std::uint32_t index : found_) out.push_back(&entries_[index]);
    return out;
}

}  // namespace dovo
