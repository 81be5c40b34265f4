#include "app/app.hpp"

#include "ads/ad_autowatch.hpp"
#include "ads/ads.hpp"
#include "app/bindings/game_bindings.hpp"
#include "app/online/online_bindings.hpp"
#include "core/whatoo_utility.hpp"
#include "data/game_data.hpp"
#include "data/run_log.hpp"
#include "data/sound_manager.hpp"
#include "data/store_utility.hpp"
#include "data/tables/game_clock.hpp"
#include "data/tables/game_info.hpp"
#include "data/tables/lobby_notice.hpp"
#include "data/tables/utility.hpp"
#include "engine/engine.hpp"
#include "engine/loading.hpp"
#include "engine/log.hpp"
#include "engine/platform/desktop_ad_network.hpp"
#include "engine/platform/platform.hpp"
#include "engine/registry.hpp"
#include "fx/fx_components.hpp"
#include "fx/notice_banner.hpp"
#include "lobby/popup_option.hpp"
#include "services/into_manager.hpp"
#include "shop/hand_history_panel.hpp"
#include "table/card_pictures.hpp"
#include "table/table_run.hpp"

namespace velmora {

std::string startSceneName() {
    if (SceneRegistry::instance().find("IntroScene")) return "IntroScene";
    // Until the intro exists the game opens in the lobby, through the loading scene like every change.
    SceneLoading::LOAD_SCENE_NAME = SceneRegistry::instance().find("LobyScene") ? "LobyScene" : "DevScene";
    return "LoadingScene";
}

std::unique_ptr<Engine> startEngine(const AppOptions& options) {
    EngineOptions eo;
    eo.headless = options.headless;
    eo.width = options.width;
    eo.height = options.height;
    eo.fullscreen = options.fullscreen;
    eo.lang = options.lang;
    eo.assetsDir = options.assets;
    eo.dataDir = options.dataDir;
    eo.seed = options.seed;
    eo.deepLink = options.deepLink;
    eo.softwareRenderer = options.software || options.renderer == "software";
    eo.glRenderer = options.renderer == "gl";
    auto engine = std::make_unique<Engine>(std::move(eo));
    registerFxComponents();

    if (options.seed) {
        WhaTooUtility::seed(*options.seed);
        Utility::seedRandom(*options.seed + 1);
    }
    return engine;
}

namespace {
// The desktop stand-ins of the two ad networks, filling as --ads says; the managers start loading at
// once, so that an advertisement is ready by the time the player asks for one.
void startAdNetworks(const AppOptions& options) {
    const AdsMode mode = parseAdsMode(options.ads).value_or(AdsMode{});
    DesktopAdConfig primary;
    primary.name = "primary";
    primary.fill = mode.primary;
    DesktopAdConfig fallback;
    fallback.name = "fallback";
    fallback.fill = mode.fallback;
    fallback.loadSeconds = 1.0;
    fallback.pictures = {"house_ad_items", "house_ad_vegas", "house_ad_vip"};
    AdNetworks::install(std::make_unique<DesktopAdNetwork>(primary), std::make_unique<DesktopAdNetwork>(fallback));
    startAds();
    AdWatch watch = AdWatch::NONE;
    if (options.adClose == "early")
        watch = AdWatch::EARLY;
    else if (options.adClose == "end" || (options.headless && options.table.autoplay != AutoplayPolicy::NONE))
        watch = AdWatch::TO_END;
    AdAutoWatch::install(watch);
}
}  // namespace

App::App(const AppOptions& options)
    : options_(options), engine_(startEngine(options)), bindings_(std::make_unique<GameBindings>(*engine_)) {
    // --now: the game's local clock starts at that time and runs with the engine's clock (virtual
    // seconds headless), so dates and cool-downs behave as on that day.
    if (auto start = LocalTime::parse(options.now); start && !options.now.empty()) {
        Engine* e = engine_.get();
        GameClock::startAt(*start, [e] { return e->time(); });
    }
    // Without a server the options open the pages shipped with the game.
    if (auto page = engine_->assets().locate(std::filesystem::path("site") / GameInfo::PRIVACY_POLICY_PAGE)) {
        GameInfo::localSiteUrl = "file://" + std::filesystem::absolute(page->parent_path()).string() + "/";
        allowLocalPages(GameInfo::localSiteUrl);
    }
    // The saved game: the player's data folder, or, headless without --data-dir, memory only (a
    // screenshot or test run never touches the real save).
    std::filesystem::path dataDir = options.dataDir;
    if (dataDir.empty() && !options.headless) dataDir = Utility::GetPath();
    if (!dataDir.empty()) {
        StoreStatus st = GameData::open(dataDir);
        if (!st.ok()) {
            error_ = st.error;
            return;
        }
        bindings_->writeAnalyticsTo(dataDir / "analytics.jsonl");
        // The hand history is the game's own; without it the game plays on.
        if (!TableRun::history().open(dataDir / "history"))
            logWarn("the hand history in {} cannot be written", (dataDir / "history").string());
        PopupHandHistory::setFolder(dataDir / "history");
    } else {
        StoreUtility::setDeviceStore(std::make_shared<MemoryKeyValueStore>());
    }
    engine_->input().setAlwaysShowShortcuts(options.keyHints);
    card_pictures::setDesignForThisRun(options.cardDesign);
    // The language and the text size chosen in the options, unless this run's options chose them.
    const auto savedSetUp = StoreUtility::jsonDataLoad<GameData::SetUp>(GameData::SET_UP);
    if (options.lang.empty() && savedSetUp && !savedSetUp->language.empty())
        PopupOption::applyLanguage(*engine_, savedSetUp->language);
    int textScale = options.textScale;
    if (!textScale && savedSetUp && GameData::SetUp::isTextScale(savedSetUp->textScale))
        textScale = savedSetUp->textScale;
    TextBase::setScale(textScale ? static_cast<float>(textScale) / 100.0f : 1.0f);
    online_ = std::make_unique<OnlineBindings>(*engine_, dataDir, options.online);
    if (!online_->error().empty()) {
        error_ = online_->error();
        return;
    }

    std::vector<std::filesystem::path> roots = engine_->assets().roots();
    if (options.headless)
        SoundManager::Instance().setBackend(std::make_shared<RecordingAudio>(roots));
    else
        SoundManager::Instance().setBackend(std::shared_ptr<Audio>(makeSdlMixerAudio(roots)));

    if (!options.screenshot.empty()) engine_->screenshotWhenIdle(options.screenshot, options.screenshotDelay);
    if (options.runFor) engine_->stopAfter(*options.runFor);

    startAdNetworks(options);

    // --room and the headless play options set the table up; with --room the run opens at the table.
    auto tableScene = TableRun::begin(*engine_, options.table);
    if (!tableScene) {
        error_ = TableRun::error();
        return;
    }
    if (TableRun::log().active()) {
        Engine* e = engine_.get();
        RunLog::setSink([e](std::string_view ev, const nlohmann::ordered_json& fields) {
            TableRun::log().write(e->time(), ev, fields);
        });
    }
    std::string first = !options.scene.empty() ? options.scene : !tableScene->empty() ? *tableScene : startSceneName();
    // The intro signs the player in; a run that opens elsewhere does it here.
    if (first != "IntroScene") signInWithoutIntro(*engine_);
    if (!engine_->loadSceneNow(first)) {
        std::string names;
        for (const auto& n : SceneRegistry::instance().names()) names += " " + n;
        error_ = "no scene named '" + first + "'; the scenes are:" + names;
        return;
    }
    if (LobbyNotice::pending()) showLobbyNotice();
}

void App::showLobbyNotice() {
    // The lobby may show the notice itself; otherwise it appears over the lobby once that is on screen.
    engine_->startTask([](Engine* e) -> Task {
        co_await until([e] { return e->sceneName() == "LobyScene"; });
        co_await nextFrame();
        if (auto text = LobbyNotice::take()) showNoticeBanner(*e, *text);
    }(engine_.get()));
}

App::~App() {
    SoundManager::Instance().setBackend(std::make_shared<RecordingAudio>());
    bindings_.reset();
    GameClock::useDeviceClock();
    RunLog::setSink({});
    engine_.reset();
    // The game's own server stops last: the engine's HTTP client has closed its connections by now,
    // so the server has no idle connection to wait out.
    online_.reset();
}

void App::runScript(Script script, std::string name) {
    ScriptRunner::start(*engine_, std::move(script), std::move(name));
}

int App::run() { return engine_->run(); }

}  // namespace velmora
