#pragma once
// A scene change that data can bind to: a button's click calls Load, which asks for the scene
// named in `sceneName` to load between frames (like SceneManager::LoadScene). Game-free, so a
// bare scene can lead into another without a manager of its own.
//
//   {"type": "SceneLoaderButton", "sceneName": "DovovOzuzuGameplay"}
//   "onClick": [{"target": "SceneLoader", "component": "SceneLoaderButton", "method": "Load"}]
#include <string>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace dovo {

class SceneLoaderButton final : public Behaviour {
    DOVO_COMPONENT(SceneLoaderButton)

    /// A scene of the project (assets/project.json), by name.
    std::string sceneName;

    /// Requests the load of `sceneName` at the end of this frame. A name that is not a scene
    /// of the project is logged ("scene: [Object/Path] ...") and nothing loads.
    void Load();
};

}  // namespace dovo
