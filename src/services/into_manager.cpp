#include "services/into_manager.hpp"

#include <clocale>
#include <functional>
#include <locale>
#include <memory>

#include "data/game_data.hpp"
#include "data/sound_manager.hpp"
#include "data/tables/game_clock.hpp"
#include "data/tables/game_info.hpp"
#include "engine/engine.hpp"
#include "engine/loading.hpp"
#include "engine/log.hpp"
#include "engine/registry.hpp"
#include "services/intro_caution.hpp"
#include "services/deep_link_manager.hpp"
#include "services/game_services.hpp"
#include "services/gcross.hpp"
#include "services/intro_panels.hpp"
#include "services/intro_rules.hpp"
#include "services/intro_ui_manager.hpp"
#include "services/packets.hpp"
#include "services/server_client.hpp"
#include "services/server_reply.hpp"
#include "services/ui_gcross.hpp"

namespace velmora {

namespace {
RegisterComponent<IntoManager> registerIntoManager{"IntoManager"};
RegisterScene<IntoManager> registerIntro{"IntroScene"};

// The start-up overlay: its report index and how long it stays at most.
constexpr int LOADING_INDEX = 99;
constexpr double LOADING_SECONDS = 2.0;
// The wait before the promotion panel when its pictures had to be fetched during this start.
constexpr double GCROSS_PICTURE_WAIT = 3.0;

// The callback holds only the file name and reaches GCross through its singleton, so it needs
// nothing of the intro scene and can run after the scene has gone. On failure `data` is logged as
// the reason instead of being kept.
Task fetchPicture(GCross::Download d) {
    return fetchBytes(d.url, [file = d.file](bool ok, const std::string& data) {
        if (!ok) {
            logWarn("promotion picture {} not fetched: {}", file, data);
            return;
        }
        if (!GCross::Instance().writePicture(file, data)) logWarn("promotion picture {} could not be kept", file);
    });
}

// Waits for the promotion's pictures (or a frame), closes the overlay and hands the panel to `show`.
Task gcrossSequence(bool waitForPictures, std::function<void()> show) {
    if (waitForPictures)
        co_await wait(GCROSS_PICTURE_WAIT);
    else
        co_await nextFrame();
    IntroUIManager::Instance().hide(UI_INTRO::LOADING);
    show();
}

void openGcross() {
    SoundManager::Instance().Play("button_click");
    auto& ui = IntroUIManager::Instance();
    if (auto* panel = ui.open<UI_GCross>(UI_INTRO::GCROSS)) {
        panel->setData(true);
        panel->callback_on_touch = [] { IntroUIManager::Instance().hide(UI_INTRO::GCROSS); };
    }
}
}  // namespace

void IntoManager::awake() {
    // Numbers and dates are written and read alike whatever the device's language.
    std::setlocale(LC_NUMERIC, "C");
    std::locale::global(std::locale::classic());
    StoreStatus st = GameData::Instance().init();
    if (!st.ok()) logError("the saved game could not be loaded: {}", st.error);  // as TableRun::begin says it
    GCross::Instance().init();
    // The launch link is read before the lobby can start; the listener stays for the whole run.
    DeepLinkManager::ensure(engine());
    // Analytics are written by the game itself (a file in the data folder) and need no check.
    logDebug("analytics ready");
}

void IntoManager::start() {
    Engine& e = engine();
    e.platform().keepScreenOn(true);
    GameInfo::locale = e.language().locale();
    restrictionCheck();

    auto& ui = IntroUIManager::Instance();
    const bool caution = GameData::Instance().eventLog.eventLog2.empty();
    // The loading mark is for a player who waits on the intro screen; it is never drawn over a notice.
    if (!caution && !popupOpen()) {
        if (auto* loading = ui.open<Loading>(UI_INTRO::LOADING)) {
            loading->callback_on_touch = [](int) { IntroUIManager::Instance().hide(UI_INTRO::LOADING); };
            loading->setData(LOADING_INDEX, LOADING_SECONDS);
        }
    }
    signIn(node().guard([this] { ProcessAuthentication(); }));
    startTask(sendData(ServerClient::url(ServerEndpoint::GAME_LIST_REQUEST_URL), gameListPacket().toJson(),
                       [this](const std::string& r, const std::string& d) { gameListResponce(r, d); }));
    viewIntro();
    if (caution) {
        showInTurn([this] {
            auto& ui = IntroUIManager::Instance();
            if (auto* p = ui.open<PopupCaution>(UI_INTRO::POPUP_CAUTION))
                p->callback_on_touch = [this](std::string_view k, bool check) { on_caution_touch(k, check); };
        });
    }
}

void IntoManager::update(float) {
    if (!waiting_.empty() && !popupOpen()) {
        auto open = std::move(waiting_.front());
        waiting_.pop_front();
        open();
    }
}

void IntoManager::showInTurn(std::function<void()> open) {
    if (waiting_.empty() && !popupOpen())
        open();
    else
        waiting_.push_back(std::move(open));
}

bool IntoManager::popupOpen() const { return IntroUIManager::Instance().popupOpen(); }

void IntoManager::restrictionCheck() {
    const std::string& date = GameData::Instance().setUp.restrictions_date;
    if (!playLimitActive(date, GameClock::now())) return;
    auto& ui = IntroUIManager::Instance();
    if (auto* view = ui.open<PopupPlayLimitView>(UI_INTRO::POPUP_PLAY_LIMIT_VIEW)) view->setData(date);
}

void signInWithoutIntro(Engine& engine) {
    Engine* e = &engine;
    signIn([e] {
        e->startTask(
            sendData(ServerClient::url(ServerEndpoint::MEMBER_REQUEST_URL),
                     memberInfoPacket(e->platform().deviceModel()).toJson(),
                     [](const std::string& r, const std::string& d) { logDebug("member report: {} {}", r, d); }));
    });
}

void IntoManager::ProcessAuthentication() {
    // Only a sign-in that succeeded reports the member, so its identifier is never empty.
    startTask(sendData(ServerClient::url(ServerEndpoint::MEMBER_REQUEST_URL),
                       memberInfoPacket(engine().platform().deviceModel()).toJson(),
                       [](const std::string& r, const std::string& d) { logDebug("member report: {} {}", r, d); }));
}

void IntoManager::gameListResponce(const std::string& result, const std::string& responseData) {
    ServerReply reply = readReply(result, responseData);
    // After a failed request refill() is not called, so the list loaded in awake() stays, and the
    // version decision below counts the promotions stored by an earlier run.
    if (result == "success" && reply.answered) {
        GCross& g = GCross::Instance();
        // The downloads outlive the intro: a picture that arrives in the lobby is still kept.
        for (auto& d : g.refill(reply)) engine().persistentRoot().startTask(fetchPicture(std::move(d)));
    }
    // Sent whether or not the game list arrived, since the version reply also decides the overlay
    // and the update prompt.
    startTask(sendData(ServerClient::url(ServerEndpoint::VERSION_CHECK_REQUEST_URL), versionCheckPacket().toJson(),
                       [this](const std::string& r, const std::string& d) { versionCheckResponce(r, d); }));
}

void IntoManager::versionCheckResponce(const std::string& result, const std::string& responseData) {
    GCross& g = GCross::Instance();
    VersionDecision d = decideVersion(readReply(result, responseData), g.count());
    if (d.keepAdTexts) {
        adPackageName = d.adPackageName;
        adTitle = d.adTitle;
        adDownload_uri = d.adDownloadUri;
    }
    if (d.moreGameButton) g.visibleMoreGameBT = true;
    if (!d.publicAddress.empty()) ServerClient::setPublicBase(d.publicAddress);
    if (d.hideLoading) hideLoading();
    // The update prompt comes first: the promotion is ready only later (its pictures), and waits.
    if (!d.updatePrompt.empty()) showUpdatePrompt(d.updatePrompt);
    if (d.show == VersionDecision::Show::CrossPromotion)
        startTask(gcrossSequence(g.requireLoading, [this] { showInTurn(openGcross); }));
    if (d.show == VersionDecision::Show::HouseAd) showHouseAd(d.bannerUri);
}

void IntoManager::viewIntro() {
    SoundManager::Instance().Play("BGM_loby", Sound::Bgm);
    if (auto* intro = IntroUIManager::Instance().get_uipage<UI_Intro>(UI_INTRO::INTRO))
        intro->callback_on_touch = [this] { on_start_touch(); };
}

// The panel closes on either touch; "exit" does nothing more, and "play" also opens the link.
void IntoManager::houseAD(std::string_view kind) {
    IntroUIManager::Instance().hide(UI_INTRO::HOUSE_AD);
    if (kind == "play")
        engine().platform().openUrl(GCross::Instance().trackingLink(adPackageName, GCross::HOUSE_AD, adDownload_uri));
}

// "yes" opens the store and quits for a recommended update as well as a required one, and the
// store must be opened before quitting. "exit" comes from a required update; anything else, such
// as "no", only closes the prompt.
void IntoManager::on_version_update_touch(std::string_view kind) {
    if (kind == "yes") {
        engine().platform().openUrl(std::string(GameInfo::ANDROID_DOWNLOAD_URL));
        engine().platform().quit();
    } else if (kind == "exit") {
        engine().platform().quit();
    } else {
        IntroUIManager::Instance().hide(UI_INTRO::POPUP_VERSION_UPDATE);
    }
}

void IntoManager::on_caution_touch(std::string_view, bool check) {
    IntroUIManager::Instance().hide(UI_INTRO::POPUP_CAUTION);
    // An unticked box stores nothing, so the notice comes back at the next start.
    if (!check) return;
    GameData& gd = GameData::Instance();
    gd.eventLog.eventLog2 = "true";
    StoreStatus st = gd.save(GameData::EVENT_LOG);
    if (!st.ok()) logWarn("the caution choice could not be saved: {}", st.error);
}

void IntoManager::on_start_touch() { SceneLoading::loadThrough("LobyScene"); }

void IntoManager::hideLoading() { IntroUIManager::Instance().hide(UI_INTRO::LOADING); }

void IntoManager::showHouseAd(const std::string& bannerUri) {
    // The banner is fetched first; the advertisement is shown only with its picture, and the overlay
    // closes either way.
    startTask(fetchBytes(bannerUri, [this](bool ok, const std::string& data) {
        Sprite banner = ok ? Assets::pictureFromBytes(data, "house_ad") : nullptr;
        if (!banner) logWarn("the house advertisement's banner is missing; the advertisement is not shown");
        if (banner) {
            showInTurn([this, banner] {
                auto& ui = IntroUIManager::Instance();
                if (auto* ad = ui.open<HouseAD>(UI_INTRO::HOUSE_AD)) {
                    ad->setData(adTitle, banner);
                    ad->callback_on_touch = [this](std::string_view k) { houseAD(k); };
                }
            });
        }
        hideLoading();
    }));
}

void IntoManager::showUpdatePrompt(const std::string& kind) {
    showInTurn([this, kind] {
        auto& ui = IntroUIManager::Instance();
        if (auto* prompt = ui.open<PopupVersionUpdate>(UI_INTRO::POPUP_VERSION_UPDATE)) {
            prompt->setData(kind);
            prompt->callback_on_touch = [this](std::string_view k) { on_version_update_touch(k); };
        }
    });
}

}  // namespace velmora
