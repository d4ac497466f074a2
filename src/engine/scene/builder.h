#pragma once
// Builds object trees from scene or template data. Internal to the scene module.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/registry.h"

namespace dovo {

class SceneManager;
class World;
class GameObject;
class Transform;

/// One fault in scene data; the message names the file, object, component and field.
struct SceneError {
    std::string message;
};

class Builder final : public LoadContext {
public:
    Builder(World& world, SceneManager& scenes, std::string file, bool validateOnly = false);
    ~Builder() override;

    /// Builds one object (and its subtree) detached from the hierarchy. Throws SceneError.
    GameObject& Build(const Json& object, Transform* parent);
    /// Builds a template's own data as an instance of it: its paths start at its root.
    GameObject& BuildTemplate(const Json& object);
    /// From now on a fault in a field, component, child or reference goes to `sink` and the
    /// build goes on with the rest, so that a checker can list them all (null: throw).
    void CollectErrors(std::vector<std::string>* sink) { errors_ = sink; }
    /// Resolves every reference collected while building. Throws SceneError.
    void Resolve();
    /// Destroys everything built so far (after a failure, or after validation).
    void Discard();
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// For whole scenes: references may reach outside the file only to objects that survive
    /// loads (the old scene is about to go).
    void SetSceneFile(bool on) { sceneFile_ = on; }

    void ResolveObject(const std::string& path,
                       std::function<std::string(GameObject&)> assign) override;
    std::shared_ptr<const Template> FindTemplate(const std::string& name) override;

private:
    struct Pending {
        std::string path;
        std::function<std::string(GameObject&)> assign;
        std::string where;
        GameObject* base;  // template instance root the path is relative to; null: the scene
    };
    // `siblingNames` holds the names taken among the object's siblings built by this load.
    GameObject& BuildObject(const Json& object, Transform* parent, int depth,
                            std::unordered_set<std::string>* siblingNames,
                            bool instanceRoot = false);
    // The steps of BuildObject, in order.
    /// Checks the object's name and takes its place among its siblings; from here on where_
    /// names the object.
    std::string PlaceName(const Json& data, Transform* parent,
                          std::unordered_set<std::string>* siblingNames);
    /// The object's own keys: tag, active flag, transform.
    void ReadObjectKeys(GameObject& go, const Json& data);
    void ReadTransform(Transform& transform, const Json& data);
    void AddComponents(GameObject& go, const Json& components);
    /// One component with its fields, checked as a whole at the end (CheckData).
    void AddComponent(GameObject& go, const Json& component);
    void BuildChildren(GameObject& go, const Json& children, int depth);
    template <class F>
    void Attempt(F&& step);
    Json Expand(const Json& instance, int depth);
    [[noreturn]] void Fail(const std::string& why) const;
    GameObject* Lookup(const Pending& p) const;

    World& world_;
    SceneManager& scenes_;
    std::string file_;
    bool validateOnly_;
    std::vector<Pending> pending_;
    std::vector<GameObject*> roots_;
    std::unordered_set<std::string> rootNames_;
    std::vector<GameObject*> built_;
    std::string where_;  // object path and component/field being read, for messages
    GameObject* base_ = nullptr;
    std::vector<std::string> templateChain_;  // templates whose instances are being built
    bool sceneFile_ = false;
    std::vector<std::string>* errors_ = nullptr;
};

/// Parses scene or template text. Throws SceneError "FILE: parse error at line L, column C: ..."
/// or, for values nested deeper than the loader can copy safely, "FILE: ... nested deeper ...".
Json ParseSceneText(const std::string& text, const std::string& file);

/// The largest data files read (ReadRegularFile), by kind: the game's largest scene is some
/// 600 KB and its project file 2 KB, so a file beyond these is not one of the game's, and
/// reading and parsing it would only fill the memory.
inline constexpr std::size_t kMaxSceneFileBytes = 32u << 20;
inline constexpr std::size_t kMaxTemplateFileBytes = 8u << 20;
inline constexpr std::size_t kMaxProjectFileBytes = 1u << 20;

/// The library's message of a JSON error without its tag ("[json.exception...] ").
std::string JsonErrorText(const Json::exception& e);

/// Merges an instance's overrides into a template's object data.
Json MergeTemplate(const Json& base, const Json& patch);

}  // namespace dovo
