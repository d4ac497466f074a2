#include "engine/app/app.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/adsdk/sdk.h"
#include "engine/adsdk/sdk_run.h"
#include "engine/adsdk/test_ad_view.h"
#include "engine/app/app_services.h"
#include "engine/app/process_world.h"
#include "engine/app/stop_signals.h"
#include "engine/audio/audio.h"
#include "engine/audio/synth_clips.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/net/web_request.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/data_dir.h"
#include "engine/store/store.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_cover.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"

namespace dovo {
namespace {

// The frame subsystems of a run, in the order core/world.h lists: one place says what a world
// of the app is made of, and none of them appears halfway through a frame on first use.
void InstallFrameSubsystems(World& world, const AppOptions& options) {
    // Keys, buttons and pointers never reach what lies under a full-screen ad or its notice.
    Input& input = Input::Of(world);
    input.AddCover([](World& w) { return adsdk::Sdk::Of(w).IsFullScreenAdShown(); });
    input.AddCover(InputCoverShown);
    PhysicsWorld::Of(world);
    // The stand-in's test ads lie over the game's UI, in the window and headless alike.
    UiSystem::Of(world).SetOverlay([&world](Vec2 point, Vec2 screen) {
        return HitTestAdsOnScreen(world, screen, ScreenPointFromWindow(point, screen.y)) !=
               TestAdTap::None;
    });
    Tweens::Install(world, options.seed);
    adsdk::RunOptions ads;
    if (auto fill = adsdk::ParseAdsMode(options.adsMode)) {
        ads.fill = *fill;
    } else {
        LogWarning("adsdk: unknown ads mode \"" + options.adsMode + "\"; ads fill");
    }
    ads.autoEarn = !options.headless;  // the window's rewarded test card pays by itself
    adsdk::BeginRun(world, ads);
    // Headless, nothing tells the canvases and the banners a screen: they lay out for the one
    // asked for, as they would in a window of that size. A window tells its own once it opens.
    if (options.headless) {
        Canvas::SetScreenSize(world, static_cast<float>(options.screenWidth),
                              static_cast<float>(options.screenHeight));
        adsdk::Sdk::Of(world).SetScreen(
            TestAdScreenMetrics(options.screenWidth, options.screenHeight));
    }
    net::NetSettings net;
    net.extraCaFile = options.caFile;
    net.paceWithVirtualClock = options.headless;  // a virtual clock must not outrun a server
    net::WebRequests::Install(world, std::move(net));
}

std::vector<std::function<void(App&)>>& StartHooks() {
    static std::vector<std::function<void(App&)>> hooks;
    return hooks;
}

}  // namespace

void App::RegisterStartHook(std::function<void(App&)> hook) {
    StartHooks().push_back(std::move(hook));
}

std::string DefaultAssetsDir(const std::string& flag) {
    if (!flag.empty()) return flag;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // The install rules say where the data goes relative to the binary (bin/ and
        // share/dovovozuzu/assets by default, games/ and share/games/dovovozuzu in the Debian
        // package), so an installed tree finds its data under whatever prefix it was put.
        const auto installed = (exe.parent_path() / DOVO_ASSETS_FROM_BINARY).lexically_normal();
        if (std::filesystem::exists(installed / "project.json", ec)) return installed.string();
    }
    return std::string(DOVO_SOURCE_DIR) + "/assets";
}

App::App(AppOptions options) : options_(std::move(options)) {
    Log::Get().SetEcho(!options_.quiet);
    Log::Get().SetVerbose(options_.verbose);
    world_ = std::make_unique<World>();
    held_ = std::make_unique<ProcessWorld>(*world_);
    services_ = &AppServices::Of(*world_);
    services_->SetHeadless(options_.headless);
    services_->Seed(options_.seed);
    scenes_ = &SceneManager::Install(*world_, DefaultAssetsDir(options_.assetsDir));
}

App::~App() {
    Shutdown();
    // The world takes its objects first and its services after them, so OnDestroy handlers can
    // still write to the store; it is this process's world until it is gone.
    world_.reset();
    held_.reset();
}

int App::Open(std::string& error) {
    const auto dataDir = ResolveDataDir(options_.dataDir);
    std::unique_ptr<Store> store = Store::Open(dataDir, error);
    if (!store) return 2;
    store_ = &Store::Install(*world_, std::move(store));

    if (!scenes_->LoadProject(error)) return 2;
    AppServices& app = *services_;
    app.SetIdentifier(scenes_->project().identifier);
    app.SetCatalogueHost(options_.catalogueHost.empty() ? scenes_->project().catalogueHost
                                                        : options_.catalogueHost);
    std::vector<QualityProfile> levels;
    for (const QualityLevel& level : scenes_->project().qualityLevels)
        levels.push_back(level.profile);
    app.SetQualityLevels(std::move(levels));
    app.SetQualityLevel(scenes_->project().defaultQuality);

    // Every run knows how long the synthesized clips are, window or not.
    TellSynthClipLengths(*world_);
    InstallFrameSubsystems(*world_, options_);
    for (auto& hook : StartHooks()) hook(*this);
    return 0;
}

int App::LoadFirstScene(std::string& error) {
    firstSceneLoaded_ = true;
    const std::string first =
        options_.scene.empty() ? scenes_->project().scenes.front() : options_.scene;
    error = scenes_->LoadNow(first);
    return error.empty() ? 0 : 2;
}

int App::Start(std::string& error) {
    if (const int code = Open(error); code != 0) return code;
    return LoadFirstScene(error);
}

FrameResult App::Frame(double realDelta) {
    world_->Step(realDelta);
    if (std::string error = scenes_->TakeLoadError(); !error.empty())
        return FrameResult::LoadFailed(std::move(error));
    // A stop signal (SIGTERM, SIGINT, SIGHUP) ends the run in order, as a quit does.
    if (services_->quitRequested() || StopSignal() != 0) return FrameResult::Quit();
    return FrameResult::Continue();
}

int App::Run(Backend& backend, std::string& error) {
    // The loop holds nothing of this frame but `this`: a backend that hands it to the
    // browser's animation frames keeps only the caller's own stack.
    FrameApp frames;
    frames.step = [this](double dt) { return Frame(dt); };
    saved_ = true;
    frames.onQuit = [this] { saved_ = Shutdown(); };
    const int code = RunFrameLoop(backend, frames, &error);
    if (code != 0) return code;
    if (const int sig = StopSignal()) return ExitStatusForSignal(sig);
    return saved_ ? 0 : kExitNotSaved;
}

bool App::Shutdown() { return !store_ || store_->Flush(); }

}  // namespace dovo
