/*
 * Keeps an object's components, tag and active flag, and tells the world when a change affects its
 * index or the lifecycle calls. The object owns its components; the constructor makes the
 * Transform, so it comes first in the list.
 */
#include "engine/core/game_object.h"

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace dovo {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform->owner_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    // Done before tag_ changes, while the object still carries the tag it was listed under.
    world_->UntagObject(*this);
    tag_ = std::move(tag);
    if (IsAlive()) world_->TagObject(*this);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!placed_ || destroying_) return;
    const bool parentActive =
        !transform_->parent() || transform_->parent()->gameObject().activeInHierarchy();
    // Under an inactive parent the object stays inactive either way, so only the flag is kept for
    // later.
    if (!parentActive) return;
    if (active)
        world_->Activate(*this);
    else
        world_->Deactivate(*this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    return AddComponent(type.create());
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    world_->IndexComponent(*c);
    world_->MarkOrderDirty();
    if (activeInHierarchy_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed or disabled the component or deactivated the object, so all
        // three are asked again afterwards.
        if (auto* b = c->AsBehaviour(); b && b->IsAlive() && b->enabled() && activeInHierarchy_)
            world_->EnableBehaviour(*b);
    }
    return c;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->IsAlive() && c->Type().IsA(type)) return c.get();
    return nullptr;
}

// The root's flag decides for its whole tree; a child's own flag is not consulted.
bool GameObject::survivesLoads() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().survivesLoads_;
}

}  // namespace dovo
