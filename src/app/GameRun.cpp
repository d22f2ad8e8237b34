#include "app/GameRun.h"

#include "app/App.h"
#include "app/AutoplayLobby.h"
#include "app/DesktopRewardedVideo.h"
#include "app/DesktopStore.h"
#include "app/GameServices.h"
#include "app/HistorySample.h"
#include "app/LayerHooks.h"
#include "app/RunReport.h"
#include "app/Scenes.h"
#include "app/ScreenshotLoop.h"
#include "history/HandHistoryWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/RewardedVideo.h"
#include "platform/core/Statics.h"
#include "platform/core/StorePurchases.h"
#include "platform/core/VideoPlayer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/video/FfmpegVideoPlayer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace marrowby {

int RunGame(const AppOptions& o, const LaunchOptions& launch, std::string_view builtInAssets,
            CliIo& io) {
    const bool offscreen = o.mode == AppMode::Screenshot;
    // Every run starts from a fresh process's statics, also when it is not the first in it.
    Statics::resetAll();

    int code = 0;
    std::unique_ptr<GameServices> services =
        GameServices::Assemble(o, launch, builtInAssets, io, code);
    if (!services) return code;
    SdlBackend& backend = services->backend();

    AutoplayPlan plan;
    plan.firstScene = offscreen ? o.scene : std::string();
    plan.autoplay = o.autoplay;
    plan.table = o.table;
    plan.topUp = offscreen || o.autoplay;
    plan.seed = o.seed.value_or(1);

    RunReport report(o.stats);
    Engine engine(services->backends());
    backend.attach(engine);
    // What shows around a scene that keeps its own shape on a screen of another: the colour
    // of the room around the table, so the table seems to go on past its edges.
    backend.renderer().clearColor = Color(13 / 255.0f, 14 / 255.0f, 20 / 255.0f);
    // The first frames decode pictures and lay out glyphs for the first time.
    backend.stats().skipFirst(5);
    // Nobody reads the frame samples without --stats; with it, a window left open keeps the
    // last million frames (16 MB), a screenshot run all of its own.
    backend.stats().keepAtMost(!o.stats ? 0 : offscreen ? SIZE_MAX : size_t{1} << 20);
    InstallLayerHooks();
    // Chip packs on a computer are test purchases behind the game's own confirmation.
    DesktopStore store;
    StorePurchases::install(&store);
    // Videos play from the assets folder; the rewarded video is the house clip.
    const std::filesystem::path assets = FolderResources::Locate(launch, builtInAssets);
    VideoPlayer::installFactory([assets](std::string_view clip) -> std::unique_ptr<VideoPlayer> {
        return std::make_unique<FfmpegVideoPlayer>(assets / std::string(clip));
    });
    DesktopRewardedVideo houseVideo(
        [] { return VideoPlayer::create(DesktopRewardedVideo::HOUSE_CLIP); });
    RewardedVideo::install(&houseVideo);
    struct Uninstall {
        ~Uninstall() {
            StorePurchases::install(nullptr);
            RewardedVideo::install(nullptr);
            VideoPlayer::installFactory({});
        }
    } uninstall;

    RegisterAutoplayScenes(engine.scenes(), plan);
    if (!engine.scenes().has(o.scene)) {
        io.err("marrowby: no scene named '" + o.scene + "' (try --help)\n");
        return App::BAD_ARGUMENTS;
    }
    // The History page's screenshot shows hands played by the rules, the same on every run,
    // kept in the screenshot's own store.
    if (HandHistoryWriter* history = HandHistoryWriter::current();
        history && offscreen && o.scene == HISTORY_SCENE) {
        constexpr int SAMPLE_HANDS = 24;
        HistorySample::Fill(*history, SAMPLE_HANDS, plan.seed,
                            services->clockBase() - SAMPLE_HANDS * 90'000LL, history->session());
    }
    // The lobby is the bottom of the history, also under a screenshot of another page.
    StartGame();

    code = offscreen ? ScreenshotLoop::Run(engine, *services, o, plan, report, io) : backend.run();
    if (o.stats)
        io.out(report.summary(backend.stats(),
                              o.autoplay ? std::optional<int>(plan.handsStarted()) : std::nullopt));
    return code;
}

} // namespace marrowby
