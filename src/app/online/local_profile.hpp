#pragma once
// The desktop's stand-in for the game-services sign-in: a local profile in the data folder
// ("profile.json", readable by its owner only) with the player's identifier, made once per
// installation, the display name (at first the operating system's user name) and the installation's
// secret, which the game server binds to the identifier at the first member report. Signing in
// answers with the profile's name and identifier on the next frame, as a real sign-in answers later.
//
// The secret never appears in a log, a printout or a screen; only the server client reads it.

#include "services/game_services.hpp"

#include <filesystem>
#include <string>
#include <variant>

namespace velmora {

class Engine;

struct LocalProfile {
    std::string userId;    // 16 lowercase hex digits
    std::string userName;  // display name
    std::string secret;    // 64 lowercase hex digits from the system's random source
};

inline constexpr const char* kProfileFileName = "profile.json";

// A new profile: fresh identifier and secret, the operating system's user name.
LocalProfile makeProfile();
// The profile of `folder`, made and written there on first use. A file that cannot be read as a
// profile is set aside (renamed "profile.json.damaged") and a new profile is made; an error text when
// the folder cannot be written.
std::variant<LocalProfile, std::string> loadOrCreateProfile(const std::filesystem::path& folder);
// The identifier and name of `folder`'s profile without creating one; false when there is none.
bool readProfile(const std::filesystem::path& folder, LocalProfile& out);
// The operating system's name of the user running the game ("" when it has none).
std::string systemUserName();

class LocalProfileServices : public GameServices {
public:
    // With `failAll` every sign-in fails (the --signin fail runs).
    LocalProfileServices(Engine& engine, LocalProfile profile, bool failAll);
    void authenticate(std::function<void(SignInResult)> done) override;
    std::string secret() const override { return profile_.secret; }

private:
    Engine& engine_;
    LocalProfile profile_;
    bool failAll_;
};

}  // namespace velmora
