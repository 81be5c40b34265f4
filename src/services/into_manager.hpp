#pragma once
// The intro scene "IntroScene", the game's first: it prepares the run (the invariant number format,
// the saved game, the cached promotion list, analytics), signs the player in in the background, asks
// the game server for the promotion list and then the version, and shows over the intro screen what
// the answers call for: the play-limit notice, the caution notice, the house advertisement or the
// cross-promotion panel, and an update prompt. The start button goes to the lobby through the
// loading scene; a required update or the play-limit notice leave only the way out.
//
// The steps run as the replies, the sign-in, the overlay's timer and the player's touches arrive, in
// any order; the requests belong to the scene and die with it. The pop-ups they call for open one at
// a time, in the order they were called for, the caution notice first: one that comes while another
// is open waits until that one is closed (a play-limit notice or a required update is never closed,
// so what waits behind them never opens). The loading mark is not shown under a notice.
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/node.hpp"

namespace velmora {

// The intro's background sign-in and member report, for a run that opens past the intro (at the
// table with --room, or in another scene): without it the lobby would report the player's money as a
// stranger's, and the ranking would show the player twice.
void signInWithoutIntro(Engine& engine);

class IntoManager : public Component {
public:
    // Kept from the version reply for the house advertisement.
    std::string adPackageName, adTitle, adDownload_uri;

    void awake() override;
    void start() override;
    void update(float dt) override;

    void restrictionCheck();
    void ProcessAuthentication();
    void gameListResponce(const std::string& result, const std::string& responseData);
    void versionCheckResponce(const std::string& result, const std::string& responseData);
    void viewIntro();
    void houseAD(std::string_view kind);
    void on_version_update_touch(std::string_view kind);
    void on_caution_touch(std::string_view kind, bool check);
    void on_start_touch();

private:
    // Opens a pop-up now when none is open and none waits, else once the ones before it are closed.
    void showInTurn(std::function<void()> open);
    bool popupOpen() const;
    void hideLoading();
    void showHouseAd(const std::string& bannerUri);
    void showUpdatePrompt(const std::string& kind);
    std::deque<std::function<void()>> waiting_;
};

}  // namespace velmora
