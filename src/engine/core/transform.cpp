/*
 * Keeps an object's place in the hierarchy and turns its local position, rotation and scale into
 * world values. Setters write local values and call Touch, which drops the cached world matrix
 * down the subtree and lists watched transforms with the world. Getters rebuild that cache on
 * demand through KnowWorld, parents first. SetParent also keeps the world's root list, placement,
 * update order and active state in step with the new parent.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace dovo {

void Transform::Touch() {
    // The whole subtree is touched, since a child's cached world matrix was built from this one.
    ++version_;
    worldKnown_ = false;
    // Only watchers that have not listed this transform yet are due, so it enters each list once
    // until TakeMoved clears the bit. With watchedBy_ 3 and listedFor_ 1, due is 2 and only the
    // second list grows.
    if (const unsigned due = watchedBy_ & ~listedFor_) {
        listedFor_ = watchedBy_;
        for (std::size_t who = 0; who < kMoveWatchers; ++who)
            if (due & (1u << who)) gameObject().world().moved_[who].push_back(this);
    }
    for (Transform* c : children_) c->Touch();
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Touch();
}

void Transform::KnowWorld() const {
    const Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1), localScale_);
    if (parent_) {
        const Transform& p = *parent_;
        // A stale parent is worked out first, recursing up to the nearest ancestor whose cache
        // still holds.
        if (!p.worldKnown_) p.KnowWorld();
        world_ = p.world_ * local;
        worldRotation_ = p.worldRotation_ * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldKnown_ = true;
}

Mat4 Transform::localToWorld() const {
    if (!worldKnown_) KnowWorld();
    return world_;
}

Vec3 Transform::position() const {
    if (!worldKnown_) KnowWorld();
    return Vec3(world_[3]);
}

Quat Transform::rotation() const {
    if (!worldKnown_) KnowWorld();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    // Multiplied axis by axis up the chain and not cached: a local scale of 3 under a parent of 2
    // gives 6.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1));
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    // World rotation is the parent's times the local one, so the parent's inverse goes on the
    // left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
    if (!parent_) {
        const auto& roots = gameObject().world().roots();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == &gameObject()) return static_cast<int>(i);
        // A detached object that is not placed in the scene is in no root list.
        return -1;
    }
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// An empty path gives this transform itself. The first living child with a matching name is taken
// at each level, with no return to try a later namesake.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->IsAlive() && c->gameObject().name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // itself as parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

std::string Transform::Path() const {
    std::string path = gameObject().name();
    for (const Transform* t = parent_; t; t = t->parent_)
        path = t->gameObject().name() + "/" + path;
    return path;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) {
        LogError("transform: \"" + newParent->Path() + "\" cannot become the parent of \"" +
                 Path() + "\": it is that object or one of its children");
        return;
    }
    // Read before parent_ changes, because world values come from the old chain of parents.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    GameObject& go = gameObject();
    World& w = go.world();
    if (parent_) {
        std::erase(parent_->children_, this);
    } else if (go.placed_) {
        std::erase(w.roots_, &go);
    }
    parent_ = newParent;
    // Under a parent the object takes over its placed state; without one it keeps its own, so a
    // detached tree stays out of the roots.
    const bool placed = parent_ ? parent_->gameObject().placed_ : go.placed_;
    if (parent_) {
        parent_->children_.push_back(this);
    } else if (placed) {
        w.roots_.push_back(&go);
    }
    if (placed != go.placed_) w.SetPlaced(go, placed);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1);
        // The world scale is divided by the new parent's: 6 under a parent of 2 becomes a local 3.
        for (int i = 0; i < 3; ++i)  // a flat parent axis leaves that axis as it was
            if (parentScale[i] != 0) localScale_[i] = worldScale[i] / parentScale[i];
    }
    // Covers the scale written directly above, and the change of parent itself when keepWorld is
    // false.
    Touch();
    w.MarkOrderDirty();
    // The object may now sit under an inactive parent, or leave one.
    const bool shouldBeActive =
        go.activeSelf_ && (!parent_ || parent_->gameObject().activeInHierarchy());
    // Runs last, as Activate and Deactivate call component handlers, which then see the new parent
    // and pose.
    if (go.placed_ && shouldBeActive != go.activeInHierarchy_) {
        if (shouldBeActive)
            w.Activate(go);
        else
            w.Deactivate(go);
    }
}

DOVO_REFLECT(Transform, type) { type.Base<Component>(); }

}  // namespace dovo
