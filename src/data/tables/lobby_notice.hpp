#pragma once
// A message for the lobby to show once when it opens, left by whoever sends the player there with
// something to say (a table the player may not sit at). The text is already in the player's
// language. Whoever shows it takes it, so it is shown once.
#include <optional>
#include <string>

namespace velmora {

class LobbyNotice {
public:
    static void post(std::string text) { pending_ = std::move(text); }
    static bool pending() { return pending_.has_value(); }
    // The message, emptied.
    static std::optional<std::string> take() {
        auto t = std::move(pending_);
        pending_.reset();
        return t;
    }

private:
    static inline std::optional<std::string> pending_;
};

}  // namespace velmora
