#include "engine/scene/scene_loader_button.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"

namespace dovo {

void SceneLoaderButton::Load() {
    SceneManager* found = SceneManager::Find(world());
    if (!found) {
        LogError("scene: [" + transform().Path() + "] no scene manager to load \"" + sceneName +
                 "\"");
        return;
    }
    SceneManager& scenes = *found;
    // Refused here rather than at the end of the frame, so the log names the button.
    if (scenes.project().SceneIndex(sceneName) < 0) {
        LogError("scene: [" + transform().Path() + "] \"" + sceneName +
                 "\" is not a scene of the project");
        return;
    }
    scenes.LoadScene(sceneName);
}

DOVO_REFLECT(SceneLoaderButton, type) {
    type.Base<Behaviour>()
        .Field("sceneName", &SceneLoaderButton::sceneName)
        .Method("Load", &SceneLoaderButton::Load);
}

}  // namespace dovo
