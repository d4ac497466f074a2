#pragma once
// Scenes and templates from assets/: the project, loading scenes by name or build index between
// frames, the active scene, and copying templates into the scene.
//
// Scene data never crashes the game: a malformed or inconsistent file is reported as one error
// naming the file, the object path, the component and the field, and the scene does not load
// (the current one stays). The format is documented in docs/scene-format.md.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/scene/project.h"

namespace dovo {

class GameObject;
class Transform;

class SceneManager final : public Subsystem {
    // Only Install makes one, so that every manager is its world's and found through it.
    struct Token {
        explicit Token() = default;
    };

public:
    /// Use Install.
    SceneManager(Token, World& world, std::filesystem::path assetsDir);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// Gives `world` its scene manager (the app does, and tests that load scenes); the world
    /// keeps it. Returns it.
    static SceneManager& Install(World& world, std::filesystem::path assetsDir);
    /// The scene manager of `world`; null when it has none.
    static SceneManager* Find(const World& world) { return world.GetSubsystem<SceneManager>(); }

    /// Reads assetsDir/project.json; false with a message on failure.
    bool LoadProject(std::string& error);
    const Project& project() const { return project_; }
    void SetProject(Project project) { project_ = std::move(project); }
    const std::filesystem::path& assetsDir() const { return assetsDir_; }

    /// The most objects one load (a scene, a template check, a copy) may create: the real
    /// scenes hold a few thousand, and a chain of templates that multiplies into millions
    /// fails with a load error instead of exhausting memory.
    static constexpr std::size_t kDefaultObjectLimit = 250000;
    std::size_t objectLimit() const { return objectLimit_; }
    void SetObjectLimit(std::size_t limit) { objectLimit_ = limit; }

    /// Loads a scene of the project now (outside a frame); returns the error, or "" on success.
    std::string LoadNow(const std::string& name);
    /// Loads a scene from JSON text under the given name (tests, tools); "" on success.
    std::string LoadFromText(const std::string& name, const std::string& text,
                             const std::string& file = "<text>");
    /// Requests a load between frames (step 8); a failed load is logged and kept as lastError.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    /// The error of the last deferred load that failed, taken (empty when none).
    std::string TakeLoadError();

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return project_.SceneIndex(activeName_); }

    /// The template assets/templates/NAME.json, parsed and checked once; null with `error`.
    TemplateRef FindTemplate(const std::string& name, std::string& error);
    /// A copy of a template at a world position and rotation, under parent (or at the root),
    /// awake on return. Null (and a log line) when the template's data cannot be built.
    GameObject* Instantiate(const TemplateRef& tmpl, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    /// Reads a scene or a template file (told apart by their shape) as a load would, without
    /// loading or running it: every fault, each naming the file and its place; empty when clean.
    std::vector<std::string> CheckFile(const std::filesystem::path& file);
    /// Builds an object tree from JSON under parent (null: root) and places it; for tests.
    GameObject* CreateFromJson(const nlohmann::json& object, Transform* parent, std::string& error);

private:
    std::string LoadFile(const std::string& name, const std::filesystem::path& file,
                         const std::string& text);

    World& world_;
    std::filesystem::path assetsDir_;
    Project project_;
    std::string activeName_;
    std::string loadError_;
    std::map<std::string, TemplateRef, std::less<>> templates_;
    std::size_t objectLimit_ = kDefaultObjectLimit;
};

/// Copies a template into the scene of `world` (see SceneManager::Instantiate); null, with a log
/// line, when the world has no scene manager.
GameObject* Instantiate(World& world, const TemplateRef& tmpl, const Vec3& position,
                        const Quat& rotation, Transform* parent = nullptr);

}  // namespace dovo
