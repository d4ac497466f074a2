#pragma once
// Position, rotation and scale of an object, local to its parent, and the hierarchy itself.
// World values are computed from the chain of parents when first asked after a move, and kept;
// setting a world value writes the matching local one. Every object has exactly one transform,
// its first component.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace dovo {

/// Who takes the moves of the transforms it watches from the world (World::TakeMoved): each
/// has a list of its own, so one taking its list leaves the other's alone.
enum class MoveWatcher : std::uint8_t { Physics, Pictures };
inline constexpr std::size_t kMoveWatchers = 2;

class Transform final : public Component {
    DOVO_COMPONENT(Transform)

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
    void SetLocalScale(const Vec3& s);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    /// Scale of the object in the world, ignoring rotation of the parents (as seen from above).
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    /// Heading in degrees about the vertical axis, [0, 360).
    float heading() const { return HeadingOf(rotation()); }
    void SetHeading(float degrees) { SetRotation(QuatFromHeading(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    Mat4 localToWorld() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    void Translate(const Vec3& delta) { SetPosition(position() + delta); }
    void Rotate(const Vec3& eulerDegrees) {
        SetLocalRotation(localRotation_ * QuatFromEuler(eulerDegrees));
    }

    Transform* parent() const { return parent_; }
    /// Moves this object under `parent` (null: to the scene root), at the end of its children.
    /// With keepWorld the object keeps its world position, rotation and size (lossy scale).
    /// A parent that is this object or one of its children is refused with an error.
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    /// Direct child by name, or a path of names separated by '/'; null when absent.
    Transform* Find(std::string_view path) const;
    Transform& root();
    bool IsChildOf(const Transform& other) const;
    /// Path of names from the scene root, "A/B/C".
    std::string Path() const;

    /// Bumped whenever this transform or one of its parents moves; lets physics and the
    /// renderer tell moves by code from their own.
    std::uint64_t version() const { return version_; }
    /// From now on a move of this transform (or of a parent) lists it for World::TakeMoved
    /// under `who`.
    void WatchMoves(MoveWatcher who) { watchedBy_ |= Bit(who); }

private:
    friend class World;
    void Touch();
    void KnowWorld() const;
    static std::uint8_t Bit(MoveWatcher who) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(who));
    }
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 0;
    // The world matrix and rotation, worked out when first asked after a move of this
    // transform or a parent (Touch forgets them, down the whole subtree).
    mutable Mat4 world_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool worldKnown_ = false;
    std::uint8_t watchedBy_ = 0;  // a bit for each MoveWatcher
    std::uint8_t listedFor_ = 0;  // in which of the world's lists of moved transforms
};

}  // namespace dovo
