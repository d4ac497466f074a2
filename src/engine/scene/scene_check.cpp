/*
 * Checks one file in a World that lasts only for the call: installs a scene manager, loads the
 * project, then prints the faults CheckFile returns and their count.
 */
#include "engine/scene/scene_check.h"

#include <ostream>

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace dovo {

int CheckSceneCommand(const std::filesystem::path& file, const std::filesystem::path& assetsDir,
                      std::ostream& out, std::ostream& err) {
    World world;
    SceneManager& scenes = SceneManager::Install(world, assetsDir);
    std::string error;
    // A project that fails to load ends the check before `file` is looked at.
    if (!scenes.LoadProject(error)) {
        err << error << "\n";
        return 2;
    }
    const auto faults = scenes.CheckFile(file);
    for (const auto& fault : faults) err << fault << "\n";
    if (!faults.empty()) {
        err << file.string() << ": " << faults.size() << (faults.size() == 1 ? " error" : " errors")
            << "\n";
        return 2;
    }
    out << file.string() << ": ok\n";
    return 0;
}

}  // namespace dovo
