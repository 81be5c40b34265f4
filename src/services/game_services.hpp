#pragma once
// Sign-in to the game services: the player's display name and identifier. The game declares the
// interface; the program binds a backend (on the desktop a local profile kept in the data folder).
// Without a backend every sign-in fails, as on a device without the services.
//
// signIn() is the one sign-in flow of the game: on success GameInfo.userName and GameInfo.userId
// become the player's name and identifier and `then` runs; on failure only "인증실패" is written to
// the log and nothing changes.

#include <functional>
#include <string>

namespace velmora {

class TaskOwner;

struct SignInResult {
    bool success = false;
    std::string userName;
    std::string userId;
};

class GameServices {
public:
    virtual ~GameServices() = default;
    // Asks for a sign-in; `done` runs once, later (never from inside the call).
    virtual void authenticate(std::function<void(SignInResult)> done) = 0;
    // The installation's secret the server binds to the identifier ("" when there is none).
    virtual std::string secret() const = 0;
};

// The backend in use (null: none, every sign-in fails). Not owned.
void setGameServices(GameServices* services);
GameServices* gameServices();

// True once a sign-in of this run succeeded.
bool isSignedIn();
// True while a sign-in has been asked for and has not answered yet.
bool signInPending();
// Signs in; see the top of this file. A panel wraps `then` in its node().guard(...) so that it does
// not run once the panel has been closed.
void signIn(std::function<void()> then = {});
// Back to "not signed in" (tests).
void resetSignIn();

}  // namespace velmora
