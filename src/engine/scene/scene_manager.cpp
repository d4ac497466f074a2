/*
 * Turns JSON into live objects of a world, for whole scenes, template copies and checks that leave
 * nothing behind. Building goes through a Builder: objects are built, then resolved, and only a
 * result without a SceneError is placed in the world; otherwise Discard drops what was built.
 * Loads by name or build index consult the project read by LoadProject, and templates are parsed
 * once into a cache shared by later lookups.
 */
#include "engine/scene/scene_manager.h"

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/builder.h"

namespace dovo {
namespace {

// Template and scene names become file names: keep them to plain names.
bool IsPlainName(const std::string& name) {
    // Dots are allowed inside a name but not in front or doubled: "level_1.v2" passes, while
    // ".level", "a..b" and "a/b" fail.
    if (name.empty() || name.size() > 128) return false;
    // isalnum is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    return name.find("..") == std::string::npos && name.front() != '.';
}

// A scene is an object with a list "objects" and nothing else; "" when `data` is one.
std::string SceneShapeError(const Json& data, const std::string& fileName) {
    // The order matters: a const Json must not be indexed with a key it lacks, so contains comes
    // before data["objects"].
    if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array())
        return fileName + ": a scene is an object with a list \"objects\"";
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it.key() != "objects") return fileName + ": unknown key \"" + it.key() + "\"";
    return {};
}

}  // namespace

SceneManager::SceneManager(Token, World& world, std::filesystem::path assetsDir)
    : world_(world), assetsDir_(std::move(assetsDir)) {}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Install(World& world, std::filesystem::path assetsDir) {
    // make_shared needs a public constructor; the private Token keeps it out of reach of other
    // code.
    return world.AddSubsystem(std::make_shared<SceneManager>(Token{}, world, std::move(assetsDir)));
}

bool SceneManager::LoadProject(std::string& error) {
    // Without dovo:: the name would find this member itself, which takes only the error string.
    return dovo::LoadProject(assetsDir_ / "project.json", project_, error);
}

std::string SceneManager::LoadFile(const std::string& name, const std::filesystem::path& file,
                                   const std::string& text) {
    const std::string fileName = file.string();
    Json data;
    try {
        data = ParseSceneText(text, fileName);
    } catch (const SceneError& e) {
        return e.message;
    }
    if (std::string error = SceneShapeError(data, fileName); !error.empty()) return error;

    // Build the whole new scene before the old one goes, so a broken file loses nothing.
    Builder builder(world_, *this, fileName);
    builder.SetSceneFile(true);
    try {
        for (const Json& object : data["objects"]) builder.Build(object, nullptr);
        builder.Resolve();
    } catch (const SceneError& e) {
        // If the third object throws, two are already built and must go too. The current scene and
        // activeName_ are still untouched here.
        builder.Discard();
        return e.message;
    }
    const auto roots = builder.roots();
    // Nothing from here on reports an error, so all that can fail must come earlier. The name
    // changes before the roots are placed, so code run by placing them already sees the new one.
    world_.UnloadScene();
    activeName_ = name;
    world_.PlaceRoots(roots);
    return {};
}

// `file` is only the label used in messages; nothing is read from it.
std::string SceneManager::LoadFromText(const std::string& name, const std::string& text,
                                       const std::string& file) {
    return LoadFile(name, file, text);
}

std::string SceneManager::LoadNow(const std::string& name) {
    if (project_.SceneIndex(name) < 0)
        return "scene: no scene named \"" + name + "\" in the project";
    // Being listed in the project is not enough: the name becomes part of a path, so a listed
    // "a/b" is still refused.
    if (!IsPlainName(name)) return "scene: \"" + name + "\" is not a plain scene name";
    const auto file = assetsDir_ / "scenes" / (name + ".json");
    std::string text, error;
    if (!ReadRegularFile(file, kMaxSceneFileBytes, text, error)) return error;
    return LoadFile(name, file, text);
}

void SceneManager::LoadScene(const std::string& name) {
    // The load runs after this call has returned, so the name is captured by copy and a failure
    // has no caller to go to. It is logged and held in loadError_, where a later failure replaces
    // it but a later success does not clear it.
    world_.RequestSceneLoad(
        [this, name] {
            std::string error = LoadNow(name);
            if (!error.empty()) {
                LogError(error);
                loadError_ = error;
            }
        },
        false);
}

void SceneManager::LoadScene(int buildIndex) {
    // With three scenes, 0 to 2 pass. A bad index is reported at once, without requesting a load.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(project_.scenes.size())) {
        const std::string error = "scene: no scene at build index " + std::to_string(buildIndex);
        LogError(error);
        loadError_ = error;
        return;
    }
    LoadScene(project_.scenes[static_cast<std::size_t>(buildIndex)]);
}

// The exchange leaves loadError_ empty, so a failure is handed out once.
std::string SceneManager::TakeLoadError() { return std::exchange(loadError_, {}); }

TemplateRef SceneManager::FindTemplate(const std::string& name, std::string& error) {
    // A hit skips the disk, so a template file edited after its first use is not read again.
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    if (!IsPlainName(name)) {
        error = "\"" + name + "\" is not a plain template name";
        return nullptr;
    }
    const auto file = assetsDir_ / "templates" / (name + ".json");
    std::string text;
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as missing.
    if (!std::filesystem::exists(file, ec)) {
        error = "no template named \"" + name + "\" (" + file.string() + " cannot be read)";
        return nullptr;
    }
    if (!ReadRegularFile(file, kMaxTemplateFileBytes, text, error)) return nullptr;
    Json data;
    try {
        data = ParseSceneText(text, file.string());
    } catch (const SceneError& e) {
        error = e.message;
        return nullptr;
    }
    auto tmpl = std::make_shared<const Template>(name, file.string(), std::move(data));
    // Cached before it is checked, so a template that names itself does not recurse.
    templates_[name] = tmpl;
    // Checked as an instance, as it will be used: its paths are relative to its own root.
    Builder check(world_, *this, file.string(), true);
    try {
        check.Build(Json{{"template", name}}, nullptr);
        check.Resolve();
    } catch (const SceneError& e) {
        check.Discard();
        // The entry was cached before the check; left there, the next lookup would return the
        // broken template as a good one. Once erased, the next lookup reads the file again.
        templates_.erase(name);
        error = e.message;
        return nullptr;
    }
    // The trial copy served only to raise errors, so it goes on success as well.
    check.Discard();
    return tmpl;
}

GameObject* SceneManager::Instantiate(const TemplateRef& tmpl, const Vec3& position,
                                      const Quat& rotation, Transform* parent) {
    if (!tmpl) {
        LogError("scene: instantiate called without a template");
        return nullptr;
    }
    Builder builder(world_, *this, tmpl->file());
    GameObject* root = nullptr;
    try {
        // The copy's own references are relative to its root, like those of an instance.
        Json instance = Json::object();
        instance["template"] = tmpl->name();
        root = &builder.Build(instance, nullptr);
        builder.Resolve();
    } catch (const SceneError& e) {
        builder.Discard();
        LogError(e.message);
        return nullptr;
    }
    if (parent) {
        root->transform().SetLocalPosition(parent->InverseTransformPoint(position));
        // Turns the wanted world rotation into one relative to the parent: under a parent turned
        // 30 degrees about Y, a wanted 90 about Y becomes a local 60.
        root->transform().SetLocalRotation(glm::inverse(parent->rotation()) * rotation);
    } else {
        root->transform().SetLocalPosition(position);
        root->transform().SetLocalRotation(rotation);
    }
    // The copy is awake after this, so its pose has to be set before.
    world_.Place(*root, parent);
    return root;
}

std::vector<std::string> SceneManager::CheckFile(const std::filesystem::path& file) {
    const std::string fileName = file.string();
    std::string text, readError;
    if (!ReadRegularFile(file, kMaxSceneFileBytes, text, readError)) return {readError};
    Json data;
    try {
        data = ParseSceneText(text, fileName);
    } catch (const SceneError& e) {
        return {e.message};
    }
    std::vector<std::string> errors;
    // A template is checked as its instances use it: its paths start at its own root, and its
    // references into the scene are checked where it is used.
    const bool scene = data.is_object() && data.contains("objects");
    Builder builder(world_, *this, fileName, !scene);
    // The builder and `attempt` add to the same list, which is declared before the builder and so
    // outlives it.
    builder.CollectErrors(&errors);
    // A throw ends only its own step: when the first of three objects fails, the other two are
    // still checked.
    const auto attempt = [&errors](auto&& step) {
        try {
            step();
        } catch (const SceneError& e) {
            errors.push_back(e.message);
        }
    };
    // Only the key "objects" marks a scene, so a scene that misspells it is checked as a template.
    if (!scene) {
        attempt([&] { builder.BuildTemplate(data); });
    } else if (std::string error = SceneShapeError(data, fileName); !error.empty()) {
        errors.push_back(error);
    } else {
        builder.SetSceneFile(true);
        for (const Json& object : data["objects"]) attempt([&] { builder.Build(object, nullptr); });
    }
    // Runs even after failed builds, to gather the faults of references as well.
    attempt([&] { builder.Resolve(); });
    builder.Discard();
    return errors;
}

// Unlike Instantiate, this sets no pose of its own and returns the error instead of logging it;
// `error` is left alone on success.
GameObject* SceneManager::CreateFromJson(const Json& object, Transform* parent,
                                         std::string& error) {
    Builder builder(world_, *this, "<json>");
    GameObject* root = nullptr;
    try {
        root = &builder.Build(object, nullptr);
        builder.Resolve();
    } catch (const SceneError& e) {
        builder.Discard();
        error = e.message;
        return nullptr;
    }
    world_.Place(*root, parent);
    return root;
}

GameObject* Instantiate(World& world, const TemplateRef& tmpl, const Vec3& position,
                        const Quat& rotation, Transform* parent) {
    SceneManager* scenes = SceneManager::Find(world);
    if (!scenes) {
        LogError("scene: no scene manager to copy a template into");
        return nullptr;
    }
    return scenes->Instantiate(tmpl, position, rotation, parent);
}

}  // namespace dovo
