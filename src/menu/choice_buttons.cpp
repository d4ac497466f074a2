#include "menu/choice_buttons.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

void ShowChoice(const dovo::Ref<dovo::Button>& chosen,
                std::initializer_list<dovo::Ref<dovo::Button>> buttons) {
    for (const dovo::Ref<dovo::Button>& button : buttons) {
        if (!button) continue;
        const bool isChosen = button.Get() == chosen.Get();
        button->SetInteractable(!isChosen);
        // A button without children has no highlight to show; the scene is told nothing.
        if (dovo::Transform* highlight = button->gameObject().transform().GetChild(0))
            highlight->gameObject().SetActive(isChosen);
    }
}

}  // namespace game
