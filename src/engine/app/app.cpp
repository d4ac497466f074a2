#include "engine/app/app.h"

#include <filesystem>
#include <vector>

#include "engine/anim/audio.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/data_dir.h"
#include "engine/store/store.h"
#include "engine/tween/tween.h"

namespace dovo {
namespace {

std::vector<std::function<void(App&)>>& StartHooks() {
    static std::vector<std::function<void(App&)>> hooks;
    return hooks;
}

}  // namespace

void App::RegisterStartHook(std::function<void(App&)> hook) { StartHooks().push_back(std::move(hook)); }

std::string DefaultAssetsDir(const std::string& flag) {
    if (!flag.empty()) return flag;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = exe.parent_path().parent_path() / "share" / "dovovozuzu" / "assets";
        if (std::filesystem::exists(installed / "project.json", ec)) return installed.string();
    }
    return std::string(DOVO_SOURCE_DIR) + "/assets";
}

App::App(AppOptions options) : options_(std::move(options)) {
    Log::Get().SetEcho(!options_.quiet);
    Application& app = Application::Get();
    app.Reset();
    app.SetHeadless(options_.headless);
    app.Seed(options_.seed);
    AudioSettings::Reset();
    AudioLog::Get().Clear();
    world_ = std::make_unique<World>();
    scenes_ = std::make_unique<SceneManager>(*world_, DefaultAssetsDir(options_.assetsDir));
}

App::~App() {
    Shutdown();
    // The scene goes before the store so OnDestroy handlers can still write.
    scenes_.reset();
    world_.reset();
    store_.reset();
}

int App::Open(std::string& error) {
    const auto dataDir = ResolveDataDir(options_.dataDir);
    store_ = Store::Open(dataDir, error);
    if (!store_) return 2;
    Store::SetCurrent(store_.get());

    if (!scenes_->LoadProject(error)) return 2;
    Application& app = Application::Get();
    app.SetIdentifier(scenes_->project().identifier);
    app.SetCatalogueHost(options_.catalogueHost.empty() ? scenes_->project().catalogueHost
                                                        : options_.catalogueHost);
    std::vector<QualityProfile> levels;
    for (const QualityLevel& level : scenes_->project().qualityLevels) levels.push_back(level.profile);
    app.SetQualityLevels(std::move(levels));
    app.SetQualityLevel(scenes_->project().defaultQuality);

    Tweens::Install(*world_, options_.seed);
    for (auto& hook : StartHooks()) hook(*this);
    return 0;
}

int App::LoadFirstScene(std::string& error) {
    firstSceneLoaded_ = true;
    const std::string first = options_.scene.empty() ? scenes_->project().scenes.front() : options_.scene;
    error = scenes_->LoadNow(first);
    return error.empty() ? 0 : 2;
}

int App::Start(std::string& error) {
    if (const int code = Open(error); code != 0) return code;
    return LoadFirstScene(error);
}

void App::Frame(double realDelta) { world_->Step(realDelta); }

bool App::Shutdown() { return !store_ || store_->Flush(); }

}  // namespace dovo
