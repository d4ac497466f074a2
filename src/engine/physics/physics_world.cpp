#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace dovo {
namespace physics_detail {

// Broadphase groups. Statics only meet dynamic bodies; triggers only meet moving bodies; so
// trigger-trigger, trigger-static and kinematic-static pairs never reach the narrowphase.
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kMaskDynamic = btBroadphaseProxy::AllFilter;
constexpr int kMaskStatic = kGroupDynamic;
constexpr int kMaskKinematic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskTrigger = kGroupDynamic | kGroupKinematic;
constexpr int kMaskRay = btBroadphaseProxy::AllFilter & ~kGroupTrigger;

constexpr float kMinMass = 0.001f;
constexpr float kMinHalfExtent = 0.005f;
constexpr float kBoxMargin = 0.04f;

// What a Bullet collision object stands for; kept in its user index.
enum class Role : int { None = 0, Static = 1, Trigger = 2, Body = 3 };

struct BodyRecord;

struct ColliderRecord {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    std::uint32_t serial = 0;
    std::size_t slot = 0;  // in the physics world's list
    bool resolved = false;
    bool changed = false;  // listed in the physics world's changed colliders
    // What the Bullet side was built from.
    bool trigger = false;
    ShapeDesc shape;
    Vec3 center{0, 0, 0};
    Vec3 scale{1, 1, 1};
    std::unique_ptr<btCollisionShape> btShape;
    BodyRecord* body = nullptr;                 // a solid part of this body
    BodyRecord* carrier = nullptr;              // a trigger riding on this body
    std::unique_ptr<btCollisionObject> object;  // a static collider or a trigger
    std::uint64_t version = 0;                  // the transform's, when the object was last posed
    std::uint64_t scaleVersion = 0;             // the transform's, when its scale was last compared
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    std::uint32_t serial = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // a body without solid colliders
    std::vector<ColliderRecord*> parts;          // compound child i is parts[i]
    std::vector<std::uint64_t> partVersions;
    std::vector<btActionInterface*> actions;
    bool actionsAdded = false;
    bool inWorld = false;
    bool kinematic = false;
    bool shapeDirty = true;
    bool posed = false;
    std::uint64_t version = 0;
    // Field values last applied.
    float mass = 1;
    float drag = 0;
    float angularDrag = 0;
    float friction = 0.5f;
    bool gravity = true;
    Vec3 com{0, 0, 0};
};

struct Overlap {
    std::uint64_t key = 0;  // trigger serial << 32 | body serial
    ColliderRecord* trigger = nullptr;
    BodyRecord* body = nullptr;
    ColliderRecord* other = nullptr;
    int part = 0;
};

struct Event {
    bool enter = true;
    Ref<Collider> trigger;
    Ref<Collider> other;
    Ref<Rigidbody> body;
    std::uint32_t triggerSerial = 0, otherSerial = 0, bodySerial = 0;
};

Vec3 Abs(const Vec3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

btTransform MakeBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

std::string NameOf(const Component& c) { return c.transform().Path(); }

// Rays are tested exactly against our boxes and spheres: Bullet's general convex ray test
// loses precision on large boxes (city roads) and misses a good share of rays there.
// The broadphase still picks the candidates.
struct RayQuery final : btBroadphaseRayCallback {
    RayQuery(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
        : origin(from), ignore(skip) {
        dir = to - from;
        best = dir.length();
        dir /= best;
        for (int k = 0; k < 3; ++k) {
            m_rayDirectionInverse[k] = dir[k] == 0 ? BT_LARGE_FLOAT : 1 / dir[k];
            m_signs[k] = m_rayDirectionInverse[k] < 0;
        }
        m_lambda_max = best;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (!(proxy->m_collisionFilterGroup & kMaskRay)) return true;  // triggers, inert bodies
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == ignore) return true;
        Test(*object->getCollisionShape(), object->getWorldTransform(), object, -1);
        return true;
    }

    void Test(const btCollisionShape& shape, const btTransform& pose,
              const btCollisionObject* object, int child) {
        switch (shape.getShapeType()) {
            case COMPOUND_SHAPE_PROXYTYPE: {
                const auto& compound = static_cast<const btCompoundShape&>(shape);
                for (int i = 0; i < compound.getNumChildShapes(); ++i)
                    Test(*compound.getChildShape(i), pose * compound.getChildTransform(i), object,
                         i);
                break;
            }
            case BOX_SHAPE_PROXYTYPE:
                TestBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), pose,
                        object, child);
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                TestSphere(static_cast<const btSphereShape&>(shape).getRadius(), pose.getOrigin(),
                           object, child);
                break;
            case CYLINDER_SHAPE_PROXYTYPE:
                TestCylinder(static_cast<const btCylinderShape&>(shape).getHalfExtentsWithMargin(),
                             pose, object, child);
                break;
            default:
                break;
        }
    }

    // Slab test in the box's own frame; a ray that starts inside hits at once.
    void TestBox(const btVector3& half, const btTransform& pose, const btCollisionObject* object,
                 int child) {
        const btMatrix3x3& basis = pose.getBasis();
        const btVector3 o = (origin - pose.getOrigin()) * basis;  // basis transposed times v
        const btVector3 d = dir * basis;
        btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
        int axis = -1;
        for (int k = 0; k < 3; ++k) {
            if (std::abs(d[k]) < btScalar(1e-12)) {
                if (o[k] < -half[k] || o[k] > half[k]) return;
                continue;
            }
            btScalar t0 = (-half[k] - o[k]) / d[k];
            btScalar t1 = (half[k] - o[k]) / d[k];
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > enter) {
                enter = t0;
                axis = k;
            }
            leave = std::min(leave, t1);
            if (enter > leave) return;
        }
        if (leave < 0) return;
        if (enter < 0 || axis < 0) {
            Hit(0, -dir, object, child);
            return;
        }
        btVector3 n(0, 0, 0);
        n[axis] = d[axis] > 0 ? -1 : 1;
        Hit(enter, basis * n, object, child);
    }

    // An upright cylinder (its y axis) in its own frame: the slab of its height, then the
    // circle of its radius in the plane across it; a ray that starts inside hits at once.
    void TestCylinder(const btVector3& half, const btTransform& pose,
                      const btCollisionObject* object, int child) {
        const btMatrix3x3& basis = pose.getBasis();
        const btVector3 o = (origin - pose.getOrigin()) * basis;
        const btVector3 d = dir * basis;
        const btScalar r = half.x(), h = half.y();
        btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
        bool capHit = false;  // entered through an end, not the side
        if (std::abs(d.y()) < btScalar(1e-12)) {
            if (o.y() < -h || o.y() > h) return;
        } else {
            btScalar t0 = (-h - o.y()) / d.y(), t1 = (h - o.y()) / d.y();
            if (t0 > t1) std::swap(t0, t1);
            enter = t0;
            leave = t1;
            capHit = true;
        }
        const btScalar a = d.x() * d.x() + d.z() * d.z();
        const btScalar b = o.x() * d.x() + o.z() * d.z();
        const btScalar c = o.x() * o.x() + o.z() * o.z() - r * r;
        if (a < btScalar(1e-12)) {
            if (c > 0) return;
        } else {
            const btScalar disc = b * b - a * c;
            if (disc < 0) return;
            const btScalar root = std::sqrt(disc);
            const btScalar t0 = (-b - root) / a, t1 = (-b + root) / a;
            if (t0 > enter) {
                enter = t0;
                capHit = false;
            }
            leave = std::min(leave, t1);
        }
        if (enter > leave || leave < 0) return;
        if (enter < 0) {
            Hit(0, -dir, object, child);
            return;
        }
        const btVector3 at = o + d * enter;
        const btVector3 n = capHit ? btVector3(0, d.y() > 0 ? -1 : 1, 0)
                                   : btVector3(at.x(), 0, at.z()).normalized();
        Hit(enter, basis * n, object, child);
    }

    void TestSphere(btScalar radius, const btVector3& center, const btCollisionObject* object,
                    int child) {
        const btVector3 oc = origin - center;
        const btScalar b = oc.dot(dir);
        const btScalar c = oc.length2() - radius * radius;
        if (c <= 0) {
            Hit(0, -dir, object, child);
            return;
        }
        const btScalar disc = b * b - c;
        if (b > 0 || disc < 0) return;
        const btScalar t = -b - std::sqrt(disc);
        Hit(t, (origin + dir * t - center).normalized(), object, child);
    }

    void Hit(btScalar t, const btVector3& n, const btCollisionObject* object, int c) {
        if (t >= best) return;
        best = t;
        m_lambda_max = t;
        normal = n;
        hitObject = object;
        child = c;
    }

    btVector3 origin;
    btVector3 dir;
    const btCollisionObject* ignore;
    btScalar best;
    btVector3 normal{0, 1, 0};
    const btCollisionObject* hitObject = nullptr;
    int child = -1;
};

// Bullet numbers the simulation islands with a pass over every collision object, twice a step;
// in a city of thousands of static colliders and triggers those passes were most of the step.
// Only the world's rigid bodies can be dynamic (statics and triggers are plain collision
// objects, whose island tag stays -1 from construction), so the numbering visits them alone.
// They are numbered in the order of the world's object array, as Bullet numbers them, so the
// islands and the solver's order come out the same.
class BodyIslands final : public btSimulationIslandManager {
public:
    explicit BodyIslands(const btAlignedObjectArray<btRigidBody*>& bodies) : bodies_(bodies) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        dynamic_.clear();
        for (int i = 0; i < bodies_.size(); ++i) {
            btRigidBody* body = bodies_[i];
            body->setCompanionId(-1);
            body->setHitFraction(1);
            if (!body->isStaticOrKinematicObject()) dynamic_.push_back(body);
        }
        std::sort(dynamic_.begin(), dynamic_.end(), [](const btRigidBody* a, const btRigidBody* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        for (std::size_t i = 0; i < dynamic_.size(); ++i)
            dynamic_[i]->setIslandTag(static_cast<int>(i));
        initUnionFind(static_cast<int>(dynamic_.size()));
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        for (int i = 0; i < bodies_.size(); ++i) {
            btRigidBody* body = bodies_[i];
            if (!body->isStaticOrKinematicObject()) continue;
            body->setIslandTag(-1);
            body->setCompanionId(-2);
        }
        for (std::size_t i = 0; i < dynamic_.size(); ++i) {
            const int index = static_cast<int>(i);
            dynamic_[i]->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = dynamic_[i]->getWorldArrayIndex();
        }
    }

private:
    const btAlignedObjectArray<btRigidBody*>& bodies_;
    std::vector<btRigidBody*> dynamic_;
};

// Bullet's own per-step passes go over every collision object, the city's hundreds of static
// colliders and triggers included. Those never move by themselves (code that moves one refreshes
// its bounds) and are never kinematic bodies, so these passes need only the moving bodies.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
        // The base allocated its own island manager; ours takes its place (see BodyIslands).
        if (m_ownsIslandManager) {
            m_islandManager->~btSimulationIslandManager();
            btAlignedFree(m_islandManager);
        }
        m_islandManager = &islands_;
        m_ownsIslandManager = false;
    }

    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (m_nonStaticRigidBodies[i]->isActive()) updateSingleAabb(m_nonStaticRigidBodies[i]);
    }

protected:
    void saveKinematicState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(timeStep);
        }
    }

private:
    BodyIslands islands_{m_nonStaticRigidBodies};
};

// Bullet sets aside room for 4,096 contact manifolds and as many pair algorithms up front,
// 4.4 MB; a vehicle in a city touches a few dozen things at once, and past its pools Bullet
// takes memory from the heap, so 256 of each are plenty.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace physics_detail

using namespace physics_detail;

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<BodyRecord>> bodies;
    // In the order they came; a removed one leaves a hole (null) until the holes are half the
    // list, so that removing many costs the same whatever the number left.
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::size_t colliderHoles = 0;
    std::vector<ColliderRecord*> unresolved;
    std::vector<ColliderRecord*> triggers;  // those in Bullet
    std::vector<ColliderRecord*> changed;   // fields set since the last sync
    std::vector<ColliderRecord*> rescaled;  // scratch of CheckColliders
    std::vector<Overlap> overlaps;          // sorted by key
    std::vector<Overlap> scratch;
    std::vector<Event> events;
    std::uint32_t nextSerial = 1;
    std::uint64_t steps = 0;
    World& world;
    std::vector<Transform*> moved;  // the world's moved transforms, taken at each sync
    std::size_t staticsSinceRebuild = 0;
    std::uint64_t lastStaticStep = 0;

    explicit Impl(World& w) : world(w) {
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        // Only awake bodies need their bounds refreshed (see DynamicsWorld); statics and
        // triggers are refreshed by hand when code moves them.
        dynamics.setForceUpdateAllAabbs(false);
    }

    // Components unregister themselves before the world frees them, so nothing should be
    // left here; whatever is must leave Bullet before Bullet goes. Component pointers are not
    // touched: at world teardown their memory is gone.
    ~Impl() {
        for (auto& b : bodies) {
            SetActionsAdded(*b, false);
            if (b->inWorld) dynamics.removeRigidBody(b->body.get());
        }
        for (auto& c : colliders)
            if (c && c->object) dynamics.removeCollisionObject(c->object.get());
    }

    // ----- records ---------------------------------------------------------------------------

    void AddCollider(Collider& c) {
        auto rec = std::make_unique<ColliderRecord>();
        rec->collider = &c;
        rec->transform = &c.transform();
        rec->serial = nextSerial++;
        c.record_ = rec.get();
        unresolved.push_back(rec.get());
        rec->slot = colliders.size();
        colliders.push_back(std::move(rec));
    }

    void RemoveCollider(Collider& c) {
        ColliderRecord* rec = c.record_;
        if (!rec) return;
        c.record_ = nullptr;
        DropOverlaps([rec](const Overlap& o) { return o.trigger == rec || o.other == rec; });
        Detach(*rec);
        std::erase(unresolved, rec);
        if (rec->changed) std::erase(changed, rec);
        colliders[rec->slot].reset();
        if (++colliderHoles * 2 <= colliders.size()) return;
        std::erase_if(colliders, [](const auto& p) { return !p; });
        for (std::size_t i = 0; i < colliders.size(); ++i) colliders[i]->slot = i;
        colliderHoles = 0;
    }

    void ColliderChanged(ColliderRecord& rec) {
        if (rec.changed) return;
        rec.changed = true;
        changed.push_back(&rec);
    }

    void AddBody(Rigidbody& rb) {
        auto rec = std::make_unique<BodyRecord>();
        rec->rigidbody = &rb;
        rec->transform = &rb.transform();
        rec->serial = nextSerial++;
        rec->placeholder = std::make_unique<btSphereShape>(0.1f);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, rec->placeholder.get());
        rec->body = std::make_unique<btRigidBody>(info);
        rec->body->setUserPointer(rec.get());
        rec->body->setUserIndex(static_cast<int>(Role::Body));
        rec->body->setLinearVelocity(ToBt(rb.pendingVelocity_));
        rec->body->setAngularVelocity(ToBt(rb.pendingAngular_));
        rec->body->setSleepingThresholds(0.2f, 0.2f);
        rb.record_ = rec.get();
        // Colliders below may have been static until now.
        for (auto& c : colliders)
            if (c && c->resolved && c->transform->IsChildOf(*rec->transform)) Unresolve(*c);
        bodies.push_back(std::move(rec));
    }

    void RemoveBody(Rigidbody& rb) {
        BodyRecord* rec = rb.record_;
        if (!rec) return;
        rb.record_ = nullptr;
        rb.pendingVelocity_ = FromBt(rec->body->getLinearVelocity());
        rb.pendingAngular_ = FromBt(rec->body->getAngularVelocity());
        DropOverlaps([rec](const Overlap& o) { return o.body == rec; });
        SetActionsAdded(*rec, false);
        rec->actions.clear();
        if (rec->inWorld) dynamics.removeRigidBody(rec->body.get());
        rec->inWorld = false;
        for (auto& c : colliders)
            if (c && (c->body == rec || c->carrier == rec)) Unresolve(*c);
        std::erase_if(bodies, [rec](const auto& p) { return p.get() == rec; });
    }

    template <class Pred>
    void DropOverlaps(Pred pred) {
        std::erase_if(overlaps, pred);
    }

    void Unresolve(ColliderRecord& rec) {
        Detach(rec);
        if (std::find(unresolved.begin(), unresolved.end(), &rec) == unresolved.end())
            unresolved.push_back(&rec);
    }

    // Takes a collider out of Bullet, whatever it was attached as.
    void Detach(ColliderRecord& rec) {
        if (rec.object) {
            if (rec.trigger) std::erase(triggers, &rec);
            dynamics.removeCollisionObject(rec.object.get());
            rec.object.reset();
        }
        if (BodyRecord* body = rec.body) {
            rec.body = nullptr;
            const auto it = std::find(body->parts.begin(), body->parts.end(), &rec);
            if (it != body->parts.end()) {
                // The compound points at this collider's shape: rebuild it before the shape
                // can go away.
                body->parts.erase(it);
                RebuildBody(*body);
            }
        }
        rec.carrier = nullptr;
        rec.resolved = false;
    }

    static BodyRecord* BodyAbove(const Transform& t) {
        for (const Transform* at = &t; at; at = at->parent())
            if (auto* rb = at->gameObject().GetComponent<Rigidbody>(); rb && rb->record_)
                return rb->record_;
        return nullptr;
    }

    void BuildShape(ColliderRecord& rec) {
        rec.trigger = rec.collider->isTrigger();
        rec.shape = rec.collider->shape();
        rec.center = rec.collider->center();
        rec.scale = Abs(rec.transform->lossyScale());
        rec.scaleVersion = rec.transform->version();
        if (rec.shape.kind == ShapeDesc::Kind::Sphere) {
            const float s = std::max({rec.scale.x, rec.scale.y, rec.scale.z});
            rec.btShape =
                std::make_unique<btSphereShape>(std::max(kMinHalfExtent, rec.shape.radius * s));
            return;
        }
        if (rec.shape.kind == ShapeDesc::Kind::Cylinder) {
            const float r =
                std::max(kMinHalfExtent, rec.shape.radius * std::max(rec.scale.x, rec.scale.z));
            const float h = std::max(kMinHalfExtent, std::abs(rec.shape.size.y) * rec.scale.y / 2);
            auto cylinder = std::make_unique<btCylinderShape>(btVector3(r, h, r));
            cylinder->setMargin(std::min(kBoxMargin, 0.5f * std::min(r, h)));
            rec.btShape = std::move(cylinder);
            return;
        }
        const Vec3 half = glm::max(Abs(rec.shape.size) * rec.scale * 0.5f, Vec3(kMinHalfExtent));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // A margin wider than half the box would turn it inside out.
        box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
        rec.btShape = std::move(box);
    }

    void Resolve(ColliderRecord& rec) {
        Detach(rec);
        BuildShape(rec);
        BodyRecord* body = BodyAbove(*rec.transform);
        rec.version = rec.transform->version();
        rec.resolved = true;
        if (!rec.trigger && body) {
            rec.body = body;
            body->parts.push_back(&rec);
            body->shapeDirty = true;
            return;
        }
        rec.carrier = rec.trigger ? body : nullptr;
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(rec.btShape.get());
        object->setWorldTransform(StandalonePose(rec));
        object->setUserPointer(&rec);
        if (rec.trigger) {
            object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            object->setUserIndex(static_cast<int>(Role::Trigger));
            dynamics.addCollisionObject(object.get(), kGroupTrigger, kMaskTrigger);
        } else {
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            object->setUserIndex(static_cast<int>(Role::Static));
            dynamics.addCollisionObject(object.get(), kGroupStatic, kMaskStatic);
        }
        object->forceActivationState(ISLAND_SLEEPING);
        ++staticsSinceRebuild;
        lastStaticStep = steps;
        rec.object = std::move(object);
        rec.transform->WatchMoves(MoveWatcher::Physics);
        if (rec.trigger) {
            triggers.push_back(&rec);
            WakeBodies();
        }
    }

    btTransform StandalonePose(const ColliderRecord& rec) const {
        return MakeBt(rec.transform->TransformPoint(rec.center), rec.transform->rotation());
    }

    // A new or moved trigger must be tested against resting bodies too.
    void WakeBodies() {
        for (auto& b : bodies)
            if (b->inWorld && !b->kinematic) b->body->activate(true);
    }

    // ----- bodies ----------------------------------------------------------------------------

    Vec3 ComWorld(const BodyRecord& b) const { return b.transform->TransformPoint(b.com); }

    btTransform ChildPose(const BodyRecord& b, const ColliderRecord& part) const {
        const Quat bodyRot = b.transform->rotation();
        const Quat inv = glm::inverse(bodyRot);
        const Vec3 centerWorld = part.transform->TransformPoint(part.center);
        return MakeBt(inv * (centerWorld - ComWorld(b)), inv * part.transform->rotation());
    }

    void RebuildBody(BodyRecord& b) {
        const bool wasIn = b.inWorld;
        if (wasIn) RemoveFromWorld(b);
        b.com = b.rigidbody->centerOfMass;
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        for (ColliderRecord* part : b.parts)
            compound->addChildShape(ChildPose(b, *part), part->btShape.get());
        if (b.parts.empty())
            b.body->setCollisionShape(b.placeholder.get());
        else
            b.body->setCollisionShape(compound.get());
        b.compound = std::move(compound);
        b.partVersions.clear();
        for (ColliderRecord* part : b.parts) b.partVersions.push_back(part->transform->version());
        b.shapeDirty = false;
        b.posed = false;  // the centre of mass may have moved
        ApplyMass(b);
        if (wasIn) AddToWorld(b);
    }

    void ApplyMass(BodyRecord& b) {
        Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        b.mass = rb.mass;
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.friction = rb.friction;
        b.gravity = rb.useGravity;
        float mass = rb.mass;
        if (!(mass >= kMinMass)) {
            LogWarning("physics: [" + NameOf(rb) + "] mass " + std::to_string(rb.mass) +
                       " must be at least 0.001; using 0.001");
            mass = kMinMass;
        }
        if (b.kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags(
                (body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btVector3 inertia(0, 0, 0);
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
            body.setCollisionFlags(body.getCollisionFlags() &
                                   ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(mass, inertia);
        }
        body.updateInertiaTensor();
        body.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
        body.setFriction(std::isfinite(rb.friction) ? std::clamp(rb.friction, 0.0f, 1.0f) : 0.5f);
        if (rb.useGravity) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(dynamics.getGravity());
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
    }

    void AddToWorld(BodyRecord& b) {
        int group = b.kinematic ? kGroupKinematic : kGroupDynamic;
        int mask = b.kinematic ? kMaskKinematic : kMaskDynamic;
        if (b.parts.empty()) group = mask = 0;  // moves, touches nothing
        dynamics.addRigidBody(b.body.get(), group, mask);
        b.inWorld = true;
        ApplyActivation(b);
        SetActionsAdded(b, !b.kinematic);
    }

    void RemoveFromWorld(BodyRecord& b) {
        SetActionsAdded(b, false);
        dynamics.removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    void ApplyActivation(BodyRecord& b) {
        if (b.kinematic || !b.actions.empty())
            b.body->forceActivationState(DISABLE_DEACTIVATION);
        else {
            b.body->forceActivationState(ACTIVE_TAG);
            b.body->setDeactivationTime(0);
        }
    }

    void SetActionsAdded(BodyRecord& b, bool on) {
        if (b.actionsAdded == on) return;
        for (btActionInterface* a : b.actions) {
            if (on)
                dynamics.addAction(a);
            else
                dynamics.removeAction(a);
        }
        b.actionsAdded = on;
    }

    void SetKinematic(BodyRecord& b, bool kinematic) {
        if (b.kinematic == kinematic) return;
        const bool wasIn = b.inWorld;
        if (wasIn) RemoveFromWorld(b);
        b.kinematic = kinematic;
        // Frozen where it stands, and released from rest.
        Stop(*b.body);
        ApplyMass(b);
        b.posed = false;
        if (wasIn) AddToWorld(b);
    }

    static void Stop(btRigidBody& body) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        body.clearForces();
    }

    // Puts the body where its transform is (a move by code, or the first placement).
    void Teleport(BodyRecord& b) {
        const btTransform pose = MakeBt(ComWorld(b), b.transform->rotation());
        btRigidBody& body = *b.body;
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        if (b.kinematic)
            Stop(body);
        else if (b.inWorld)
            body.activate(true);
        UpdateChildPoses(b);
        if (b.inWorld) dynamics.updateSingleAabb(&body);
        b.version = b.transform->version();
        b.posed = true;
    }

    void UpdateChildPoses(BodyRecord& b) {
        if (b.parts.empty()) return;
        for (std::size_t i = 0; i < b.parts.size(); ++i) {
            b.compound->updateChildTransform(static_cast<int>(i), ChildPose(b, *b.parts[i]), false);
            b.partVersions[i] = b.parts[i]->transform->version();
        }
        b.compound->recalculateLocalAabb();
    }

    void SyncBody(BodyRecord& b) {
        Rigidbody& rb = *b.rigidbody;
        if (b.shapeDirty || rb.centerOfMass != b.com)
            RebuildBody(b);
        else if (rb.mass != b.mass || rb.drag != b.drag || rb.angularDrag != b.angularDrag ||
                 rb.friction != b.friction || rb.useGravity != b.gravity)
            ApplyMass(b);
        if (rb.isKinematic != b.kinematic) SetKinematic(b, rb.isKinematic);
        if (!b.posed || b.transform->version() != b.version) {
            Teleport(b);
        } else {
            bool moved = false;
            for (std::size_t i = 0; i < b.parts.size(); ++i)
                moved = moved || b.partVersions[i] != b.parts[i]->transform->version();
            if (moved) {
                UpdateChildPoses(b);
                if (b.inWorld) dynamics.updateSingleAabb(b.body.get());
            }
        }
        const bool want = rb.gameObject().activeInHierarchy();
        if (want && !b.inWorld)
            AddToWorld(b);
        else if (!want && b.inWorld)
            RemoveFromWorld(b);
    }

    // ----- per-step upkeep -------------------------------------------------------------------

    // Field changes (the setters list the colliders) and scale changes of resolved colliders.
    // A static collider's or trigger's scale is checked when its transform moves (SyncMoves);
    // a body's part's here, when its transform moved.
    void CheckColliders() {
        rescaled.clear();
        for (auto& b : bodies)
            for (ColliderRecord* part : b->parts)
                if (part->transform->version() != part->scaleVersion) {
                    part->scaleVersion = part->transform->version();
                    if (Abs(part->transform->lossyScale()) != part->scale) rescaled.push_back(part);
                }
        for (ColliderRecord* rec : rescaled) ColliderChanged(*rec);
        // Rebuilding and re-resolving leave this list alone.
        for (ColliderRecord* rec : changed) {
            rec->changed = false;
            if (rec->resolved) CheckCollider(*rec);
        }
        changed.clear();
    }

    void CheckCollider(ColliderRecord& rec) {
        const Collider& col = *rec.collider;
        if (col.isTrigger() != rec.trigger) {
            Unresolve(rec);
            return;
        }
        const bool scaled = rec.body && Abs(rec.transform->lossyScale()) != rec.scale;
        if (!scaled && col.shape() == rec.shape && col.center() == rec.center) return;
        if (rec.body) {
            BuildShapeKeepingAttachment(rec);
            return;
        }
        // A standalone object gets a new shape: take it out and put it back so Bullet
        // forgets the pairs it had with the old one.
        Unresolve(rec);
    }

    void BuildShapeKeepingAttachment(ColliderRecord& rec) {
        BodyRecord* body = rec.body;
        // The old shape must outlive the compound that points at it.
        std::unique_ptr<btCollisionShape> old = std::move(rec.btShape);
        BuildShape(rec);
        RebuildBody(*body);
    }

    void SyncStandalone(ColliderRecord& rec) {
        if (!rec.object || rec.transform->version() == rec.version) return;
        rec.version = rec.transform->version();
        rec.object->setWorldTransform(StandalonePose(rec));
        dynamics.updateSingleAabb(rec.object.get());
        if (rec.trigger) WakeBodies();
    }

    // Everything: field changes of every collider, then the moves.
    void Sync() {
        CheckColliders();
        SyncMoves();
    }

    // New colliders, the bodies (a few), and the static colliders and triggers whose objects
    // moved: the world lists the transforms that moved since the last sync.
    void SyncMoves() {
        world.TakeMoved(MoveWatcher::Physics, moved);
        // A moved object may have been scaled: a new shape, built when it is resolved again.
        ForMovedStandalone([this](ColliderRecord& rec) {
            if (Abs(rec.transform->lossyScale()) != rec.scale) Unresolve(rec);
        });
        // Resolving can queue more (a rebuilt body re-resolves nothing, but stay safe).
        for (std::size_t i = 0; i < unresolved.size(); ++i) Resolve(*unresolved[i]);
        unresolved.clear();
        for (auto& b : bodies) SyncBody(*b);
        ForMovedStandalone([this](ColliderRecord& rec) { SyncStandalone(rec); });
    }

    template <class Fn>
    void ForMovedStandalone(Fn fn) {
        for (Transform* t : moved)
            for (const auto& c : t->gameObject().components())
                if (auto* collider = dynamic_cast<Collider*>(c.get());
                    collider && collider->record_ && collider->record_->object)
                    fn(*collider->record_);
    }

    void WriteBack() {
        for (auto& bp : bodies) {
            BodyRecord& b = *bp;
            if (!b.inWorld || b.kinematic || !b.body->isActive()) continue;
            const btTransform& pose = b.body->getWorldTransform();
            const Quat rot = glm::normalize(FromBt(pose.getRotation()));
            const Vec3 com = b.com * b.transform->lossyScale();
            b.transform->SetPositionAndRotation(FromBt(pose.getOrigin()) - rot * com, rot);
            b.version = b.transform->version();
            for (std::size_t i = 0; i < b.parts.size(); ++i)
                b.partVersions[i] = b.parts[i]->transform->version();
        }
    }

    // A kinematic body touching a trigger wakes it; put it back to sleep, as it was built
    // (a trigger never moves by itself).
    void ResleepTriggers() {
        for (ColliderRecord* t : triggers)
            if (t->object->getActivationState() != ISLAND_SLEEPING)
                t->object->forceActivationState(ISLAND_SLEEPING);
    }

    // ----- triggers --------------------------------------------------------------------------

    void CollectOverlaps() {
        scratch.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            const auto ra = static_cast<Role>(a->getUserIndex());
            const auto rb = static_cast<Role>(b->getUserIndex());
            bool bodyFirst;
            if (ra == Role::Trigger && rb == Role::Body)
                bodyFirst = false;
            else if (ra == Role::Body && rb == Role::Trigger)
                bodyFirst = true;
            else
                continue;
            auto* trig = static_cast<ColliderRecord*>((bodyFirst ? b : a)->getUserPointer());
            auto* body = static_cast<BodyRecord*>((bodyFirst ? a : b)->getUserPointer());
            if (trig->carrier == body || body->parts.empty()) continue;
            int part = std::numeric_limits<int>::max();
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() < 0)
                    part = std::min(part, bodyFirst ? pt.m_index0 : pt.m_index1);
            }
            if (part == std::numeric_limits<int>::max()) continue;
            if (part < 0 || part >= static_cast<int>(body->parts.size())) part = 0;
            const std::uint64_t key = (std::uint64_t{trig->serial} << 32) | body->serial;
            scratch.push_back({key, trig, body, body->parts[static_cast<std::size_t>(part)], part});
        }
        std::sort(scratch.begin(), scratch.end(), [](const Overlap& x, const Overlap& y) {
            return x.key != y.key ? x.key < y.key : x.part < y.part;
        });
        scratch.erase(
            std::unique(scratch.begin(), scratch.end(),
                        [](const Overlap& x, const Overlap& y) { return x.key == y.key; }),
            scratch.end());
    }

    static Event MakeEvent(bool enter, const Overlap& o) {
        Event e;
        e.enter = enter;
        e.trigger = o.trigger->collider;
        e.other = o.other->collider;
        e.body = o.body->rigidbody;
        e.triggerSerial = o.trigger->serial;
        e.otherSerial = o.other->serial;
        e.bodySerial = o.body->serial;
        return e;
    }

    // Compares this step's overlaps with the last step's: exits first, then enters.
    void DiffOverlaps() {
        events.clear();
        std::vector<Overlap> next;
        next.reserve(scratch.size());
        std::vector<Event> enters;
        std::size_t i = 0, j = 0;
        while (i < overlaps.size() || j < scratch.size()) {
            if (j == scratch.size() || (i < overlaps.size() && overlaps[i].key < scratch[j].key)) {
                events.push_back(MakeEvent(false, overlaps[i++]));
            } else if (i == overlaps.size() || scratch[j].key < overlaps[i].key) {
                enters.push_back(MakeEvent(true, scratch[j]));
                next.push_back(scratch[j++]);
            } else {
                next.push_back(overlaps[i++]);  // goes on; keeps the collider it entered with
                ++j;
            }
        }
        events.insert(events.end(), enters.begin(), enters.end());
        overlaps = std::move(next);
    }

    static bool StillValid(const Event& e) {
        const Collider* t = e.trigger.Get();
        const Collider* o = e.other.Get();
        const Rigidbody* b = e.body.Get();
        if (!t || !o || !b) return false;
        if (!t->record_ || t->record_->serial != e.triggerSerial) return false;
        if (!o->record_ || o->record_->serial != e.otherSerial) return false;
        return b->record_ && b->record_->serial == e.bodySerial;
    }

    static void AddRecipients(GameObject& go, std::vector<Ref<Behaviour>>& out) {
        for (const auto& c : go.components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsAlive()) out.emplace_back(b);
    }

    static void Raise(const std::vector<Ref<Behaviour>>& to, bool enter, const Ref<Collider>& arg) {
        for (const Ref<Behaviour>& r : to) {
            Collider* other = arg.Get();
            if (!other) return;
            Behaviour* b = r.Get();
            if (!b || !b->isActiveAndEnabled()) continue;
            if (enter)
                b->OnTriggerEnter(*other);
            else
                b->OnTriggerExit(*other);
        }
    }

    void Deliver() {
        // Callbacks may enable, disable, create and destroy anything, this list included.
        const std::vector<Event> batch = std::move(events);
        events.clear();
        std::vector<Ref<Behaviour>> triggerSide, bodySide;
        for (const Event& e : batch) {
            if (!StillValid(e)) continue;
            Collider& t = *e.trigger.Get();
            Collider& o = *e.other.Get();
            GameObject& bodyObject = e.body.Get()->gameObject();
            triggerSide.clear();
            bodySide.clear();
            AddRecipients(t.gameObject(), triggerSide);
            if (ColliderRecord* rec = t.record_;
                rec->carrier && &rec->carrier->rigidbody->gameObject() != &t.gameObject())
                AddRecipients(rec->carrier->rigidbody->gameObject(), triggerSide);
            AddRecipients(o.gameObject(), bodySide);
            if (&bodyObject != &o.gameObject()) AddRecipients(bodyObject, bodySide);
            Raise(triggerSide, e.enter, e.other);
            Raise(bodySide, e.enter, e.trigger);
        }
    }

    // Bullet's broadphase files a new static object in its tree of moving objects, and moves it
    // to the tree of fixed ones a few steps later, one insertion at a time; a city loaded at
    // once ends up in a lopsided tree, where a short ray visits thousands of nodes far from it.
    // Once a scene's worth of statics has settled there (or any number amounting to a sixteenth
    // of the tree), the fixed tree is built again top-down. A few added later go in as they come.
    void RebuildFixedTree() {
        if (staticsSinceRebuild == 0 || steps <= lastStaticStep + btDbvtBroadphase::STAGECOUNT)
            return;
        btDbvt& fixed = broadphase.m_sets[1];
        if (staticsSinceRebuild * 16 < static_cast<std::size_t>(fixed.m_leaves)) return;
        fixed.optimizeTopDown();
        staticsSinceRebuild = 0;
    }

    // ----- queries ---------------------------------------------------------------------------

    bool CastRay(const btVector3& from, const btVector3& to, RayQuery& query) {
        broadphase.rayTest(from, to, query);
        return query.hitObject != nullptr;
    }
};

// ----- PhysicsWorld --------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(World& world) {
    return world.GetOrAddSubsystem<PhysicsWorld>(world);
}

PhysicsWorld* PhysicsWorld::Find(const World& world) { return world.GetSubsystem<PhysicsWorld>(); }

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->dynamics.getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& g) {
    impl_->dynamics.setGravity(ToBt(g));
    for (auto& b : impl_->bodies) {
        if (b->gravity) b->body->setGravity(ToBt(g));
        if (b->inWorld && !b->kinematic) b->body->activate(true);
    }
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }
void PhysicsWorld::SyncMoves() { impl_->SyncMoves(); }

namespace {

RaycastHit HitOf(const RayQuery& result, const Vec3& origin, const Vec3& dir) {
    RaycastHit hit;
    hit.distance = static_cast<float>(result.best);
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(result.normal);
    const btCollisionObject* object = result.hitObject;
    if (static_cast<Role>(object->getUserIndex()) == Role::Body) {
        auto* body = static_cast<BodyRecord*>(object->getUserPointer());
        hit.rigidbody = body->rigidbody;
        if (!body->parts.empty()) {
            int child = result.child;
            if (child < 0 || child >= static_cast<int>(body->parts.size())) child = 0;
            hit.collider = body->parts[static_cast<std::size_t>(child)]->collider;
        }
    } else {
        hit.collider = static_cast<ColliderRecord*>(object->getUserPointer())->collider;
    }
    return hit;
}

// The broadphase's objects whose bounds meet a box.
struct Candidates final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(proxy);
        return true;
    }
    std::vector<const btBroadphaseProxy*> found;
};

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RaycastHit& hit, const Rigidbody* ignore) {
    const float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0)) return false;
    impl_->SyncMoves();
    const Vec3 dir = direction / length;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * maxDistance);
    const btCollisionObject* skip =
        ignore && ignore->record_ ? ignore->record_->body.get() : nullptr;
    RayQuery result(from, to, skip);
    if (!impl_->CastRay(from, to, result)) return false;
    hit = HitOf(result, origin, dir);
    return true;
}

void PhysicsWorld::RaycastParallel(std::span<const Vec3> origins, const Vec3& direction,
                                   float maxDistance, std::vector<std::optional<RaycastHit>>& hits,
                                   const Rigidbody* ignore) {
    hits.assign(origins.size(), std::nullopt);
    const float length = glm::length(direction);
    if (origins.empty() || !(length > 0) || !(maxDistance > 0)) return;
    impl_->SyncMoves();
    const Vec3 dir = direction / length;
    const Vec3 travel = dir * maxDistance;
    Vec3 low = origins[0], high = origins[0];
    for (const Vec3& o : origins) {
        low = glm::min(low, glm::min(o, o + travel));
        high = glm::max(high, glm::max(o, o + travel));
    }
    Candidates candidates;
    impl_->broadphase.aabbTest(ToBt(low), ToBt(high), candidates);
    const btCollisionObject* skip =
        ignore && ignore->record_ ? ignore->record_->body.get() : nullptr;
    for (std::size_t i = 0; i < origins.size(); ++i) {
        const btVector3 from = ToBt(origins[i]);
        RayQuery query(from, ToBt(origins[i] + travel), skip);
        // The same bounds test the broadphase's own ray search makes, before the exact one.
        for (const btBroadphaseProxy* proxy : candidates.found) {
            const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
            btScalar enter = 0;
            if (btRayAabb2(from, query.m_rayDirectionInverse, query.m_signs, bounds, enter, 0,
                           query.m_lambda_max))
                query.process(proxy);
        }
        if (query.hitObject) hits[i] = HitOf(query, origins[i], dir);
    }
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                          [](const auto& b) { return b->inWorld; }));
}
int PhysicsWorld::staticColliderCount() const {
    return static_cast<int>(
        std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                      [](const auto& c) { return c && c->object && !c->trigger; }));
}
int PhysicsWorld::triggerCount() const {
    return static_cast<int>(
        std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                      [](const auto& c) { return c && c->object && c->trigger; }));
}
int PhysicsWorld::overlapCount() const { return static_cast<int>(impl_->overlaps.size()); }
std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::FixedStep(World&, double dt) {
    Impl& im = *impl_;
    im.Sync();
    im.dynamics.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
    ++im.steps;
    im.RebuildFixedTree();
    im.WriteBack();
    // Bullet refreshes bounds before it detects contacts, not after it moves bodies; raycasts
    // until the next step need them where the bodies are now.
    im.dynamics.updateAabbs();
    im.ResleepTriggers();
    im.CollectOverlaps();
    im.DiffOverlaps();
    im.Deliver();
}

void PhysicsWorld::AddCollider(Collider& c) { impl_->AddCollider(c); }
void PhysicsWorld::RemoveCollider(Collider& c) { impl_->RemoveCollider(c); }
void PhysicsWorld::ColliderChanged(Collider& c) {
    if (c.record_) impl_->ColliderChanged(*c.record_);
}
void PhysicsWorld::AddBody(Rigidbody& rb) { impl_->AddBody(rb); }
void PhysicsWorld::RemoveBody(Rigidbody& rb) { impl_->RemoveBody(rb); }

void PhysicsWorld::ApplyKinematic(Rigidbody& rb) {
    if (rb.record_) impl_->SetKinematic(*rb.record_, rb.isKinematic);
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& c) {
    const ColliderRecord* rec = c.record_;
    if (!rec) return nullptr;
    if (rec->body) return rec->body->rigidbody;
    return rec->carrier ? rec->carrier->rigidbody : nullptr;
}

Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb, bool angular) {
    if (rb.isKinematic) return {0, 0, 0};
    if (!rb.record_) return angular ? rb.pendingAngular_ : rb.pendingVelocity_;
    const btRigidBody& body = *rb.record_->body;
    return FromBt(angular ? body.getAngularVelocity() : body.getLinearVelocity());
}

bool PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vec3& v, bool angular) {
    BodyRecord* rec = rb.record_;
    if (!rec) return false;
    if (angular)
        rec->body->setAngularVelocity(ToBt(v));
    else
        rec->body->setLinearVelocity(ToBt(v));
    if (rec->inWorld) rec->body->activate(true);
    return true;
}

void PhysicsWorld::AddBodyForce(Rigidbody& rb, const Vec3& force, const Vec3* worldPoint) {
    BodyRecord* rec = rb.record_;
    if (!rec || rec->kinematic) return;
    btRigidBody& body = *rec->body;
    if (worldPoint)
        body.applyForce(ToBt(force), ToBt(*worldPoint) - body.getCenterOfMassPosition());
    else
        body.applyCentralForce(ToBt(force));
    if (rec->inWorld) body.activate(true);
}

// ----- the bridge ----------------------------------------------------------------------------

namespace physics_detail {

btRigidBody* Bridge::Body(const Rigidbody& rb) {
    return rb.record_ ? rb.record_->body.get() : nullptr;
}

bool Bridge::Simulated(const Rigidbody& rb) {
    return rb.record_ && rb.record_->inWorld && !rb.record_->kinematic;
}

bool Bridge::AttachAction(Rigidbody& rb, btActionInterface* action) {
    BodyRecord* b = rb.record_;
    PhysicsWorld* physics = PhysicsWorld::Find(rb.world());
    if (!b || !physics) return false;
    if (std::find(b->actions.begin(), b->actions.end(), action) != b->actions.end()) return true;
    b->actions.push_back(action);
    if (b->actionsAdded) physics->impl_->dynamics.addAction(action);
    if (b->inWorld) physics->impl_->ApplyActivation(*b);
    return true;
}

void Bridge::DetachAction(Rigidbody& rb, btActionInterface* action) {
    BodyRecord* b = rb.record_;
    PhysicsWorld* physics = PhysicsWorld::Find(rb.world());
    if (!b || !physics) return;
    const auto it = std::find(b->actions.begin(), b->actions.end(), action);
    if (it == b->actions.end()) return;
    if (b->actionsAdded) physics->impl_->dynamics.removeAction(action);
    b->actions.erase(it);
}

bool Bridge::CastRay(PhysicsWorld& physics, const btVector3& from, const btVector3& to,
                     const btCollisionObject* ignore, btVector3& point, btVector3& normal,
                     btScalar& fraction) {
    RayQuery hit(from, to, ignore);
    if (!physics.impl_->CastRay(from, to, hit)) return false;
    const btScalar length = (to - from).length();
    fraction = length > 0 ? hit.best / length : 0;
    point = from + hit.dir * hit.best;
    normal = hit.normal;
    return true;
}

}  // namespace physics_detail
}  // namespace dovo
