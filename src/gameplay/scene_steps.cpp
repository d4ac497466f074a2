/*
 * Guards its engine calls, so a lookup that may give null can be passed straight on, as from Child
 * to the animator steps. Those steps share one component lookup. No state is kept here: copying
 * and destroying go through the world of the object handed in.
 */
#include "gameplay/scene_steps.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/app/app_services.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"

namespace game {

void Show(const dovo::Ref<dovo::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetText(const dovo::Ref<dovo::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

void Play(const dovo::Ref<dovo::AudioSource>& sound) {
    if (sound) sound->Play();
}

dovo::GameObject* Child(const dovo::Ref<dovo::GameObject>& object, std::string_view name) {
    if (!object) return nullptr;
    dovo::Transform* child = object->transform().Find(name);
    // A match deeper in the hierarchy fails the parent check and gives null.
    return child && child->parent() == &object->transform() ? &child->gameObject() : nullptr;
}

dovo::Animator* AnimatorOf(const dovo::GameObject* object) {
    return object ? object->GetComponent<dovo::Animator>() : nullptr;
}

void StartAnimator(const dovo::GameObject* object, std::string_view parameter, bool value) {
    if (dovo::Animator* animator = AnimatorOf(object)) {
        // Enabling starts the animator from its initial state, so the parameter is set afterwards
        // to hold for that run.
        animator->SetEnabled(true);
        animator->SetBool(parameter, value);
    }
}

void SetParameter(const dovo::GameObject* object, std::string_view parameter, bool value) {
    if (dovo::Animator* animator = AnimatorOf(object)) animator->SetBool(parameter, value);
}

void StopAnimator(const dovo::GameObject* object) {
    if (dovo::Animator* animator = AnimatorOf(object)) animator->SetEnabled(false);
}

dovo::TemplateRef AnyOf(dovo::World& world, const std::vector<dovo::TemplateRef>& templates) {
    if (templates.empty()) return nullptr;
    // The index relies on an exclusive upper bound: three templates must draw 0, 1 or 2. An empty
    // list has no valid index, hence the early return.
    const int i = dovo::AppServices::Of(world).RandomRange(0, static_cast<int>(templates.size()));
    return templates[static_cast<std::size_t>(i)];
}

dovo::GameObject* CreateCopy(const dovo::TemplateRef& tmpl, const dovo::Ref<dovo::Transform>& at) {
    if (!tmpl || !at) return nullptr;
    return dovo::Instantiate(at->gameObject().world(), tmpl, at->position(), at->rotation());
}

void Destroy(const dovo::Ref<dovo::GameObject>& object) {
    if (object) object->world().Destroy(*object);
}

// Callers must add in 64 bits: 2147483647 + 100 as int would overflow before reaching this, while
// the 64-bit sum comes back as 2147483647.
int Clamp32(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace game
