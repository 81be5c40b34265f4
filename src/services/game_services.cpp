/*
 * Runs a sign-in through the bound backend and, on success, publishes the player's name and
 * identifier in GameInfo; the backend pointer, flag and pending count are globals shared by all
 * callers.
 */
#include "services/game_services.hpp"

#include "data/tables/game_info.hpp"
#include "engine/log.hpp"

#include <memory>

namespace velmora {
namespace {

GameServices* g_services = nullptr;
bool g_signedIn = false;
int g_pending = 0;

}  // namespace

void setGameServices(GameServices* services) { g_services = services; }
GameServices* gameServices() { return g_services; }
bool isSignedIn() { return g_signedIn; }
bool signInPending() { return g_pending > 0; }
void resetSignIn() {
    g_signedIn = false;
    g_pending = 0;
}

void signIn(std::function<void()> then) {
    auto fail = [] { logInfo("인증실패"); };
    if (!g_services) {
        fail();
        return;
    }
    ++g_pending;
    g_services->authenticate([then = std::move(then), fail](SignInResult r) {
        // resetSignIn() may have zeroed the count while this request was out; the test keeps its
        // late answer from making it -1.
        if (g_pending > 0) --g_pending;
        if (!r.success || r.userId.empty()) {
            fail();
            return;
        }
        GameInfo::userName = r.userName;
        GameInfo::userId = r.userId;
        g_signedIn = true;
        if (then) then();
    });
}

}  // namespace velmora
