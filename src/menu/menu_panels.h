#pragma once
// Small helpers the menu's components share: showing a scene object and writing a text, each
// skipping a reference the scene left unset or whose target is gone.
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

inline void Show(const dovo::Ref<dovo::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

inline void SetText(const dovo::Ref<dovo::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

}  // namespace game
