#pragma once
// What the menu's components share: the banner slot their panels show and hide, and showing a
// scene object or writing a text, each skipping a reference the scene left unset or whose
// target is gone.
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

/// The banner slot the menu's panels show and hide (slot 0 stays up once the menu has loaded).
inline constexpr int kPanelBanner = 1;

inline void Show(const dovo::Ref<dovo::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

inline void SetText(const dovo::Ref<dovo::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

}  // namespace game
