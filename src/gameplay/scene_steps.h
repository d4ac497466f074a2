#pragma once
// The small steps the gameplay components are made of: showing and hiding scene objects,
// setting texts, playing sounds, driving animators by boolean parameter, copying templates and
// keeping stored integers in range. Every step skips an absent (unset or destroyed) target, so
// the handlers can be read as the game's own sequence of steps. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"

namespace dovo {
class Animator;
class AudioSource;
class Text;
}  // namespace dovo

namespace game {

/// Shows or hides an object; nothing when it is absent.
void Show(const dovo::Ref<dovo::GameObject>& object, bool shown);
/// Sets the widget's text; nothing when it is absent.
void SetText(const dovo::Ref<dovo::Text>& text, std::string value);
/// Plays the sound from its start; nothing when it is absent.
void Play(const dovo::Ref<dovo::AudioSource>& sound);

/// The direct child of `object` named `name`, or null.
dovo::GameObject* Child(const dovo::Ref<dovo::GameObject>& object, std::string_view name);
/// The animator on `object`, or null (object absent or without one).
dovo::Animator* AnimatorOf(const dovo::GameObject* object);
/// Enables the animator on `object` (it plays from its initial state) and sets `parameter`.
void StartAnimator(const dovo::GameObject* object, std::string_view parameter, bool value);
/// Sets `parameter` of the animator on `object`.
void SetParameter(const dovo::GameObject* object, std::string_view parameter, bool value);
/// Disables the animator on `object`: it goes back to its initial pose and defaults.
void StopAnimator(const dovo::GameObject* object);

/// One of `templates`, drawn uniformly with the random numbers of the app's services of
/// `world`; empty when there is none.
dovo::TemplateRef AnyOf(dovo::World& world, const std::vector<dovo::TemplateRef>& templates);
/// A copy of `tmpl` at the position and rotation of `at`, at the scene root; null (and nothing
/// made) when either is absent or the template cannot be built. Valid until destroyed.
dovo::GameObject* CreateCopy(const dovo::TemplateRef& tmpl, const dovo::Ref<dovo::Transform>& at);
/// Destroys `object` at the end of the frame; nothing when it is absent.
void Destroy(const dovo::Ref<dovo::GameObject>& object);

/// Stored integers are 32-bit: a coin balance or level number that would pass the range stays
/// at its largest (or smallest) value instead of wrapping round.
int Clamp32(std::int64_t value);

}  // namespace game
