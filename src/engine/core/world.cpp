#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace dovo {
namespace {
World* g_current = nullptr;  // the engine's world service
}

World::World() : previous_(g_current) { g_current = this; }

World::~World() {
    pendingLoad_ = nullptr;
    const auto roots = roots_;
    for (GameObject* root : roots)
        if (root->IsAlive()) KillTree(*root);
    // Trees the loader was still building. KillTree moves objects out of objects_, so the list
    // is copied before it is walked. The dead stay listed among their siblings: the lists go
    // with the world.
    std::vector<GameObject*> left;
    for (auto& object : objects_) left.push_back(object.get());
    for (GameObject* object : left)
        if (object->IsAlive()) KillTree(*object);
    compactChildren_.clear();
    roots_.clear();
    graveyard_.clear();
    objects_.clear();
    if (g_current == this) g_current = previous_;
}

World& World::Current() {
    assert(g_current && "no world exists");
    return *g_current;
}
bool World::HasCurrent() { return g_current != nullptr; }

// ----- objects ---------------------------------------------------------------------------------

GameObject& World::CreateDetached(std::string name) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& go = *object;
    go.slot_ = objects_.size();
    objects_.push_back(std::move(object));
    IndexComponent(go.transform());
    return go;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    GameObject& go = CreateDetached(std::move(name));
    Place(go, parent);
    return go;
}

void World::Place(GameObject& root, Transform* parent) {
    Transform& t = root.transform();
    if (t.parent_) std::erase(t.parent_->children_, &t);
    t.parent_ = parent;
    const bool placed = parent ? parent->gameObject().placed_ : true;
    if (parent) parent->children_.push_back(&t);
    else if (placed) roots_.push_back(&root);
    t.Touch();
    SetPlaced(root, placed);
    MarkOrderDirty();
    const bool parentActive = !parent || parent->gameObject().activeInHierarchy();
    if (placed && root.activeSelf_ && parentActive) Activate(root);
}

void World::PlaceRoots(const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots) {
        Transform& t = root->transform();
        if (t.parent_) std::erase(t.parent_->children_, &t);
        t.parent_ = nullptr;
        roots_.push_back(root);
        t.Touch();
        SetPlaced(*root, true);
    }
    MarkOrderDirty();
    for (GameObject* root : roots) FlagActive(*root, true);
    for (GameObject* root : roots)
        if (root->IsAlive()) Wake(*root);
}

void World::FlagActive(GameObject& go, bool parentActive) {
    go.activeInHierarchy_ = parentActive && go.activeSelf_;
    for (Transform* child : go.transform().children_) FlagActive(child->gameObject(), go.activeInHierarchy_);
}

// Wakes an object already flagged active (and its subtree), as Activate would have.
void World::Wake(GameObject& go) {
    if (!go.activeInHierarchy_ || !go.IsAlive()) return;
    for (std::size_t i = 0; i < go.components_.size() && go.activeInHierarchy_; ++i) {
        Component* c = go.components_[i].get();
        if (!c->IsAlive()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (auto* b = dynamic_cast<Behaviour*>(c); b && b->IsAlive() && b->enabled_ && go.activeInHierarchy_)
            EnableBehaviour(*b);
    }
    const auto children = go.transform().children_;
    for (Transform* child : children)
        if (go.activeInHierarchy_ && child->IsAlive() && child->parent_ == &go.transform()) Wake(child->gameObject());
}

void World::SetPlaced(GameObject& object, bool placed) {
    object.placed_ = placed;
    for (Transform* child : object.transform().children_) SetPlaced(child->gameObject(), placed);
    if (!placed && object.activeInHierarchy_) Deactivate(object);
}

// The whole subtree is flagged active first, then wakes parent first: like a loaded scene, an
// Awake already sees its children active. The update order holds inactive behaviours too, so
// activation leaves it as it is.
void World::Activate(GameObject& go) {
    if (!go.activeSelf_ || go.activeInHierarchy_ || !go.IsAlive()) return;
    FlagActive(go, true);
    Wake(go);
}

void World::Deactivate(GameObject& go) {
    if (!go.activeInHierarchy_) return;
    go.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < go.components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(go.components_[i].get()); b && b->IsAlive())
            DisableBehaviour(*b);
    const auto children = go.transform().children_;
    for (Transform* child : children)
        if (child->IsAlive()) Deactivate(child->gameObject());
}

void World::EnableBehaviour(Behaviour& b) {
    if (b.onEnableCalled_) return;
    b.onEnableCalled_ = true;
    b.OnEnable();
    if (!b.started_ && !b.startQueued_ && b.IsAlive()) QueueStart(b);
}

void World::DisableBehaviour(Behaviour& b) {
    if (!b.onEnableCalled_) return;
    b.onEnableCalled_ = false;
    b.OnDisable();
}

void World::QueueStart(Behaviour& b) {
    b.startQueued_ = true;
    startQueue_.emplace_back(&b);
}

void World::Destroy(GameObject& object) {
    if (object.IsAlive()) destroyQueue_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        LogError("destroy: a transform goes only with its object (\"" + component.gameObject().name() + "\")");
        return;
    }
    if (component.IsAlive()) componentDestroyQueue_.emplace_back(&component);
}

void World::DestroyImmediate(GameObject& object) {
    if (!object.IsAlive()) return;
    KillTree(object);
    CompactSiblings();
}

void World::DestroyImmediate(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        LogError("destroy: a transform goes only with its object (\"" + component.gameObject().name() + "\")");
        return;
    }
    if (component.IsAlive()) KillComponent(component);
}

void World::DontDestroyOnLoad(GameObject& object) {
    object.transform().root().gameObject().survivesLoads_ = true;
}

void World::KillComponent(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) DisableBehaviour(*b);
    if (c.awoken_) c.OnDestroy();
    c.Kill();
    UnindexComponent(c);
    deadComponents_ = true;
    MarkOrderDirty();
}

void World::KillTree(GameObject& go) {
    if (go.destroying_) return;
    go.destroying_ = true;
    if (go.activeInHierarchy_) Deactivate(go);
    const auto children = go.transform().children_;
    for (Transform* child : children)
        if (child->IsAlive()) KillTree(child->gameObject());
    for (std::size_t i = go.components_.size(); i-- > 0;) {
        Component* c = go.components_[i].get();
        if (c->destroying_) continue;
        c->destroying_ = true;
        if (c->awoken_) c->OnDestroy();
        c->Kill();
        UnindexComponent(*c);
    }
    go.Kill();
    Detach(go);
    MarkOrderDirty();
}

// The dead object leaves its siblings' list in CompactSiblings, one pass per parent for all
// that died together: erasing them one by one costs the number of siblings each time. A child
// of a dying parent stays listed, as the parent's list goes with it.
void World::Detach(GameObject& go) {
    Transform& t = go.transform();
    if (t.parent_) {
        if (!t.parent_->gameObject().destroying_) compactChildren_.push_back(t.parent_);
    } else if (go.placed_) {
        compactRoots_ = true;
    }
    t.parent_ = nullptr;
    // Move ownership to the graveyard; the memory lives until the end of the frame.
    const std::size_t slot = go.slot_;
    if (slot < objects_.size() && objects_[slot].get() == &go) {
        graveyard_.push_back(std::move(objects_[slot]));
        if (slot + 1 != objects_.size()) {
            objects_[slot] = std::move(objects_.back());
            objects_[slot]->slot_ = slot;
        }
        objects_.pop_back();
    }
}

// Runs before the graveyard is freed: the lists still point at the dead objects till then.
void World::CompactSiblings() {
    if (compactRoots_) {
        compactRoots_ = false;
        std::erase_if(roots_, [](const GameObject* go) { return !go->IsAlive(); });
    }
    if (compactChildren_.empty()) return;
    auto parents = std::exchange(compactChildren_, {});
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (Transform* parent : parents)
        std::erase_if(parent->children_, [](const Transform* child) { return !child->IsAlive(); });
}

void World::FlushDestroys() {
    // Destroys queued by OnDestroy handlers run in this same step.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        const auto components = std::exchange(componentDestroyQueue_, {});
        for (const auto& ref : components)
            if (Component* c = ref.Get()) KillComponent(*c);
        const auto objects = std::exchange(destroyQueue_, {});
        for (const auto& ref : objects)
            if (GameObject* go = ref.Get()) KillTree(*go);
        CompactSiblings();
    }
}

void World::FreeGraveyard() {
    graveyard_.clear();
    if (!deadComponents_) return;
    deadComponents_ = false;
    MarkOrderDirty();  // the update order may still name the components freed here
    for (auto& object : objects_)
        std::erase_if(object->components_, [](const auto& c) { return !c->IsAlive(); });
}

void World::UnloadScene() {
    const auto roots = roots_;
    for (GameObject* root : roots)
        if (root->IsAlive() && !root->survivesLoads_) KillTree(*root);
    CompactSiblings();
    // The start queue is left as it is: a Start may be unloading right now, and RunStarts skips
    // the dead entries anyway. Trees the loader is building are its own to discard.
    scheduler_.Sweep();
}

void World::RequestSceneLoad(std::function<void()> load, bool unloadFirst) {
    pendingLoad_ = std::move(load);
    unloadFirst_ = unloadFirst;
}

// ----- queries ---------------------------------------------------------------------------------

namespace {
void Visit(GameObject& go, const std::function<void(GameObject&)>& fn) {
    if (!go.IsAlive()) return;
    fn(go);
    const auto& children = go.transform().children();
    for (std::size_t i = 0; i < children.size(); ++i) Visit(children[i]->gameObject(), fn);
}
}  // namespace

void World::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    for (std::size_t i = 0; i < roots_.size(); ++i) Visit(*roots_[i], fn);
}

std::vector<Component*> World::FindComponents(const TypeInfo& type, bool includeInactive) const {
    const auto isA = [](const Component& c, const void* arg) {
        return c.Type().IsA(*static_cast<const TypeInfo*>(arg));
    };
    std::vector<Component*> out;
    for (Component* c : Indexed(&type, isA, &type))
        if (includeInactive || c->gameObject().activeInHierarchy()) out.push_back(c);
    return out;
}

void World::IndexComponent(Component& c) {
    auto& members = byClass_[&typeid(c)];
    c.indexSlot_ = members.size();
    c.serial_ = ++componentSerial_;
    members.push_back(&c);
    ++version_;
}

void World::UnindexComponent(Component& c) {
    if (c.indexSlot_ == static_cast<std::size_t>(-1)) return;
    auto& members = byClass_[&typeid(c)];
    const std::size_t slot = c.indexSlot_;
    members[slot] = members.back();
    members[slot]->indexSlot_ = slot;
    members.pop_back();
    c.indexSlot_ = static_cast<std::size_t>(-1);
    ++version_;
}

void World::Number(GameObject& go, std::size_t& next) {
    if (!go.IsAlive()) return;
    go.hierarchyIndex_ = next++;
    const auto& children = go.transform().children_;
    for (std::size_t i = 0; i < children.size(); ++i) Number(children[i]->gameObject(), next);
}

// The search walks the tree only when the hierarchy has changed since the last one (to number
// the objects depth first); otherwise it answers from the cache, or sorts the class members.
const std::vector<Component*>& World::Indexed(const void* key, ClassTest test,
                                              const void* arg) const {
    Found& found = found_[key];
    if (found.version == version_) return found.components;
    if (numbered_ != version_) {
        std::size_t next = 0;
        for (std::size_t i = 0; i < roots_.size(); ++i) Number(*roots_[i], next);
        numbered_ = version_;
    }
    found.components.clear();
    for (const auto& [cls, members] : byClass_) {
        if (members.empty() || !test(*members.front(), arg)) continue;
        for (Component* c : members)
            if (c->gameObject().placed_) found.components.push_back(c);  // not a tree being built
    }
    std::sort(found.components.begin(), found.components.end(),
              [](const Component* a, const Component* b) {
                  const std::size_t ia = a->gameObject().hierarchyIndex_,
                                    ib = b->gameObject().hierarchyIndex_;
                  return ia != ib ? ia < ib : a->serial_ < b->serial_;
              });
    found.version = version_;
    return found.components;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject& go) {
        if (go.activeInHierarchy() && go.CompareTag(tag)) out.push_back(&go);
    });
    return out;
}

GameObject* World::FindByPath(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (!root->IsAlive() || root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Subsystems may be added from inside a frame (a module that joins on first use); the frame
// walks the list by index, so one added mid-step takes part from the next step on.
void World::AddSubsystem(std::shared_ptr<Subsystem> subsystem) {
    subsystems_.push_back(std::move(subsystem));
}

// ----- the frame -------------------------------------------------------------------------------

void World::RebuildOrder() {
    if (!orderDirty_) return;
    orderDirty_ = false;
    order_.clear();
    ForEachObject([&](GameObject& go) {
        for (const auto& c : go.components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsAlive()) order_.push_back(b);
    });
}

void World::RunStarts() {
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i].Get();
        if (!b) continue;
        b->startQueued_ = false;
        if (b->started_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        b->Start();
    }
    startQueue_.clear();
}

namespace {
bool Runs(const Behaviour* b) { return b->IsAlive(); }
}  // namespace

void World::Step(double realDelta) {
    // 1. clocks
    if (realDelta < 0) realDelta = 0;
    time_.unscaledDeltaTime = realDelta;
    time_.realtimeSinceStartup += realDelta;
    const double scale = std::max(0.0, time_.timeScale);
    const double gameDelta = std::min(realDelta * scale, time_.maximumDeltaTime);
    time_.deltaTime = gameDelta;
    time_.time += gameDelta;
    ++time_.frameCount;
    scheduler_.SetClocks(time_.time, time_.realtimeSinceStartup);

    // 2. work handed over from other threads, then polls
    mainThread_.Drain();
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->Poll(*this);

    // 3. fixed steps
    time_.inFixedStep = true;
    while ((static_cast<double>(fixedSteps_) + 1) * time_.fixedDeltaTime <= time_.time + 1e-9) {
        ++fixedSteps_;
        time_.fixedTime = static_cast<double>(fixedSteps_) * time_.fixedDeltaTime;
        time_.deltaTime = time_.fixedDeltaTime;
        RebuildOrder();
        for (std::size_t i = 0; i < order_.size(); ++i) {
            Behaviour* b = order_[i];
            if (Runs(b) && b->started_ && b->isActiveAndEnabled()) b->FixedUpdate();
        }
        for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->FixedStep(*this, time_.fixedDeltaTime);
    }
    time_.inFixedStep = false;
    time_.deltaTime = gameDelta;

    // 4. starts
    RunStarts();

    // 5. updates
    RebuildOrder();
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Behaviour* b = order_[i];
        if (Runs(b) && b->started_ && b->isActiveAndEnabled()) b->Update();
    }

    // 6. delayed calls, routines
    scheduler_.RunDue();

    // 7. animation, late updates
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->Animate(*this);
    RebuildOrder();
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Behaviour* b = order_[i];
        if (Runs(b) && b->started_ && b->isActiveAndEnabled()) b->LateUpdate();
    }

    // 8. destroys, then a requested scene load
    FlushDestroys();
    if (pendingLoad_) {
        auto load = std::move(pendingLoad_);
        pendingLoad_ = nullptr;
        if (unloadFirst_) UnloadScene();
        load();
    }
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->AfterDestroys(*this);
    scheduler_.Sweep();
    FreeGraveyard();
}

}  // namespace dovo
