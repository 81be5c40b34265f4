#pragma once
// What the intro decides from its inputs, apart from the panels that show it: whether the play-limit
// notice blocks the start, and what the version reply calls for (promotion, house advertisement,
// update prompt, the lobby's more-games button).

#include "data/tables/game_clock.hpp"

#include <string>

namespace velmora {

struct ServerReply;

// True while the self-imposed limit runs: `restrictionsDate` ("yyyy-MM-dd") is set and midnight at
// its start is not earlier than `now`, so play opens again on the day itself. An unreadable date
// blocks nothing.
bool playLimitActive(const std::string& restrictionsDate, LocalTime now);

struct VersionDecision {
    enum class Show { Nothing, CrossPromotion, HouseAd };
    bool hideLoading = false;   // close the loading overlay now
    Show show = Show::Nothing;  // what follows (each closes the overlay itself when it is shown)
    bool keepAdTexts = false;   // the reply carried the house advertisement's texts
    std::string adPackageName, adTitle, adDownloadUri, bannerUri;
    bool moreGameButton = false;  // the lobby shows its more-games button
    std::string updatePrompt;     // "main", "sub" or "" for none
    std::string publicAddress;    // the server's API base as players reach it ("" = not named)
};

// The version reply, with `promotionCount` games in the promotion list.
VersionDecision decideVersion(const ServerReply& reply, int promotionCount);

// The text of the update prompt of kind "main" (the game cannot be played without the update) or
// "sub" (the update is recommended), in the selected language.
std::string updatePromptText(const std::string& kind);

}  // namespace velmora
