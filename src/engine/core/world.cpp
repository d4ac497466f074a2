#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <iterator>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace dovo {

World::World() = default;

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
    // The services go after every object, whose OnDestroy may still use them, the last added
    // first: nothing is found while they go.
    slots_.clear();
    while (!subsystems_.empty()) subsystems_.pop_back();
}

std::size_t World::NextSubsystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// ----- objects ---------------------------------------------------------------------------------

GameObject& World::CreateDetached(std::string name) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& go = *object;
    go.slot_ = objects_.size();
    objects_.push_back(std::move(object));
    TagObject(go);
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
    if (parent)
        parent->children_.push_back(&t);
    else if (placed)
        roots_.push_back(&root);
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
    for (Transform* child : go.transform().children_)
        FlagActive(child->gameObject(), go.activeInHierarchy_);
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
        if (auto* b = c->AsBehaviour(); b && b->IsAlive() && b->enabled_ && go.activeInHierarchy_)
            EnableBehaviour(*b);
    }
    const auto children = go.transform().children_;
    for (Transform* child : children)
        if (go.activeInHierarchy_ && child->IsAlive() && child->parent_ == &go.transform())
            Wake(child->gameObject());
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
        if (auto* b = go.components_[i]->AsBehaviour(); b && b->IsAlive()) DisableBehaviour(*b);
    const auto children = go.transform().children_;
    for (Transform* child : children)
        if (child->IsAlive()) Deactivate(child->gameObject());
}

void World::EnableBehaviour(Behaviour& b) {
    if (b.onEnableCalled_) return;
    b.onEnableCalled_ = true;
    Join(b);
    b.OnEnable();
    if (!b.started_ && !b.startQueued_ && b.IsAlive()) QueueStart(b);
}

void World::DisableBehaviour(Behaviour& b) {
    if (!b.onEnableCalled_) return;
    b.onEnableCalled_ = false;
    if (b.runningIn_ == runningList_) runningStale_ = true;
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
        LogError("destroy: a transform goes only with its object (\"" +
                 component.gameObject().name() + "\")");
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
        LogError("destroy: a transform goes only with its object (\"" +
                 component.gameObject().name() + "\")");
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
    if (auto* b = c.AsBehaviour()) DisableBehaviour(*b);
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
    UntagObject(go);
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

void World::TakeMoved(MoveWatcher who, std::vector<Transform*>& into) {
    into.clear();
    std::swap(into, moved_[static_cast<std::size_t>(who)]);
    const auto listed = static_cast<std::uint8_t>(~Transform::Bit(who));
    std::erase_if(into, [listed](Transform* t) {
        t->listedFor_ &= listed;
        return !t->IsAlive();
    });
}

void World::FreeGraveyard() {
    if (!graveyard_.empty())  // the moved lists must not name the memory freed here
        for (auto& list : moved_)
            std::erase_if(list, [](const Transform* t) { return !t->IsAlive(); });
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

namespace {
// The indexes' lists are in no order: the last member takes the leaving one's place.
template <class T>
void Unlist(std::vector<T*>& members, T& leaving, std::size_t T::*slotOf) {
    const std::size_t slot = leaving.*slotOf;
    members[slot] = members.back();
    members[slot]->*slotOf = slot;
    members.pop_back();
    leaving.*slotOf = static_cast<std::size_t>(-1);
}
}  // namespace

void World::UnindexComponent(Component& c) {
    if (c.indexSlot_ == static_cast<std::size_t>(-1)) return;
    Unlist(byClass_[&typeid(c)], c, &Component::indexSlot_);
    ++version_;
}

void World::TagObject(GameObject& go) {
    auto it = byTag_.find(std::string_view(go.tag_));
    if (it == byTag_.end()) it = byTag_.emplace(go.tag_, Tagged{}).first;
    go.tagSlot_ = it->second.members.size();
    it->second.members.push_back(&go);
    ++version_;
}

void World::UntagObject(GameObject& go) {
    if (go.tagSlot_ == static_cast<std::size_t>(-1)) return;
    Unlist(byTag_.find(std::string_view(go.tag_))->second.members, go, &GameObject::tagSlot_);
    ++version_;
}

void World::NumberObjects() const {
    if (numbered_ == version_) return;
    std::size_t next = 0;
    for (std::size_t i = 0; i < roots_.size(); ++i) Number(*roots_[i], next);
    numbered_ = version_;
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
    NumberObjects();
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
    const auto it = byTag_.find(tag);
    if (it == byTag_.end()) return out;
    const Tagged& tagged = it->second;
    if (tagged.version != version_) {
        NumberObjects();
        tagged.sorted.clear();
        for (GameObject* go : tagged.members)
            if (go->placed_) tagged.sorted.push_back(go);  // not a tree being built
        std::sort(tagged.sorted.begin(), tagged.sorted.end(),
                  [](const GameObject* a, const GameObject* b) {
                      return a->hierarchyIndex_ < b->hierarchyIndex_;
                  });
        tagged.version = version_;
    }
    for (GameObject* go : tagged.sorted)
        if (go->activeInHierarchy()) out.push_back(go);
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

// ----- the frame -------------------------------------------------------------------------------

void World::RebuildOrder() {
    orderDirty_ = false;
    order_.clear();
    for (auto& list : running_) list.clear();
    joining_.clear();
    runningStale_ = false;
    // The lists' old members may be freed: new counts unlist them all without touching them.
    ++runningList_;
    ++joiningList_;
    // The same walk numbers the objects for the searches.
    std::size_t next = 0;
    for (std::size_t i = 0; i < roots_.size(); ++i) ListInOrder(*roots_[i], next);
    numbered_ = version_;
}

void World::ListInOrder(GameObject& go, std::size_t& next) {
    if (!go.IsAlive()) return;
    go.hierarchyIndex_ = next++;
    for (const auto& c : go.components_) {
        Behaviour* b = c->AsBehaviour();
        if (!b || !b->IsAlive()) continue;
        b->orderSlot_ = order_.size();
        order_.push_back(b);
        b->hooks_ = b->Type().frameHooks;
        if (!b->onEnableCalled_ || b->hooks_ == 0) continue;
        b->runningIn_ = runningList_;
        for (std::size_t k = 0; k < kPasses; ++k)
            if (b->hooks_ & (1u << k)) running_[k].push_back(b);
    }
    const auto& children = go.transform().children_;
    for (std::size_t i = 0; i < children.size(); ++i) ListInOrder(children[i]->gameObject(), next);
}

bool World::InOrder(const Behaviour& b) const {
    return b.orderSlot_ < order_.size() && order_[b.orderSlot_] == &b;
}

// A behaviour whose class has no frame hooks (a renderer, a collider) never joins.
void World::Join(Behaviour& b) {
    b.hooks_ = b.Type().frameHooks;
    if (b.hooks_ == 0) return;
    if (b.joinedIn_ != joiningList_) {
        b.joinedIn_ = joiningList_;
        joining_.push_back(&b);
    }
    if (passBit_ && (b.hooks_ & passBit_) && b.runningIn_ != runningList_ &&
        b.orderSlot_ >= passNext_ && InOrder(b)) {
        lateJoiners_.push_back(&b);
        std::push_heap(lateJoiners_.begin(), lateJoiners_.end(), LaterInOrder);
    }
}

// Between passes nothing is freed without the order being marked for a rebuild, so the lists
// are walked here only while their members are alive.
void World::PreparePass() {
    if (orderDirty_) {
        RebuildOrder();
        return;
    }
    if (runningStale_) {
        runningStale_ = false;
        for (auto& list : running_)
            std::erase_if(list, [](Behaviour* b) {
                if (b->onEnableCalled_) return false;
                b->runningIn_ = 0;
                return true;
            });
    }
    if (joining_.empty()) return;
    ++joiningList_;
    std::erase_if(joining_, [this](const Behaviour* b) {
        return !b->onEnableCalled_ || b->runningIn_ == runningList_ || !InOrder(*b);
    });
    std::sort(joining_.begin(), joining_.end(), EarlierInOrder);
    for (Behaviour* b : joining_) b->runningIn_ = runningList_;
    for (std::size_t k = 0; k < kPasses; ++k) {
        auto& list = running_[k];
        const auto middle = static_cast<std::ptrdiff_t>(list.size());
        for (Behaviour* b : joining_)
            if (b->hooks_ & (1u << k)) list.push_back(b);
        std::inplace_merge(list.begin(), list.begin() + middle, list.end(), EarlierInOrder);
    }
    joining_.clear();
}

void World::RunPass(void (Behaviour::*hook)(), unsigned bit) {
    PreparePass();
    const auto visit = [&](Behaviour* b) {
        passNext_ = b->orderSlot_ + 1;
        if (b->IsAlive() && b->started_ && b->enabled_ && b->gameObject().activeInHierarchy_)
            (b->*hook)();
    };
    // Behaviours enabled during this pass that come before `slot` in the order.
    const auto lateBefore = [&](std::size_t slot) {
        while (!lateJoiners_.empty() && lateJoiners_.front()->orderSlot_ < slot) {
            std::pop_heap(lateJoiners_.begin(), lateJoiners_.end(), LaterInOrder);
            Behaviour* b = lateJoiners_.back();
            lateJoiners_.pop_back();
            if (b->orderSlot_ >= passNext_) visit(b);  // else listed twice, and visited
        }
    };
    passBit_ = bit;
    passNext_ = 0;
    const auto& list = running_[static_cast<std::size_t>(std::countr_zero(bit))];
    for (std::size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        lateBefore(b->orderSlot_);
        visit(b);
    }
    lateBefore(static_cast<std::size_t>(-1));
    passBit_ = 0;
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

void World::Step(double realDelta) {
    // 0. input
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->ReadInput(*this);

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
        RunPass(&Behaviour::FixedUpdate, kFixedUpdateHook);
        for (std::size_t i = 0; i < subsystems_.size(); ++i)
            subsystems_[i]->FixedStep(*this, time_.fixedDeltaTime);
    }
    time_.inFixedStep = false;
    time_.deltaTime = gameDelta;

    // 4. starts
    RunStarts();

    // 5. updates
    RunPass(&Behaviour::Update, kUpdateHook);

    // 6. delayed calls, routines
    scheduler_.RunDue();

    // 7. animation, late updates
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->Animate(*this);
    RunPass(&Behaviour::LateUpdate, kLateUpdateHook);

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
