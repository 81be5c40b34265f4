/*
 * Turns plain inputs into the intro's decisions and leaves acting on them to the caller.
 * playLimitActive compares a saved date with the given time, and decideVersion copies a version
 * reply into a VersionDecision that starts from its defaults, so a field it leaves alone asks for
 * nothing.
 */
#include "services/intro_rules.hpp"

#include "data/tables/game_info.hpp"
#include "engine/language_table.hpp"
#include "services/server_reply.hpp"

namespace velmora {

bool playLimitActive(const std::string& restrictionsDate, LocalTime now) {
    if (restrictionsDate.empty()) return false;
    auto until = LocalTime::parseDate(restrictionsDate);
    // With a limit of 2030-05-10, 23:59 on the 9th is blocked and so is midnight itself, since
    // equal times count; a moment later play is open.
    return until && !(*until < now);
}

VersionDecision decideVersion(const ServerReply& reply, int promotionCount) {
    VersionDecision d;
    if (!reply.is("200")) {
        d.hideLoading = true;  // no promotion and no prompt; the intro goes on
        return d;
    }
    if (!reply.data.is_object()) return d;  // nothing to act on; the overlay closes by its own time
    const auto& v = reply.data;
    d.keepAdTexts = true;
    d.adPackageName = reply_field::text(v, "ad_package_name");
    d.adTitle = reply_field::text(v, "ad_title");
    d.adDownloadUri = reply_field::text(v, "download_uri");
    d.bannerUri = reply_field::text(v, "banner_uri");
    d.publicAddress = reply_field::text(v, "public_address");
    d.moreGameButton = reply_field::integer(v, "gcross_viewable") == 1 && promotionCount >= 1;
    switch (reply_field::integer(v, "ad_viewable")) {
        case 2:
            // With no games to promote there is no panel that would close the overlay, so it is
            // closed here.
            if (promotionCount <= 0)
                d.hideLoading = true;
            else
                d.show = VersionDecision::Show::CrossPromotion;
            break;
        case 1: d.show = VersionDecision::Show::HouseAd; break;
        default: d.hideLoading = true;
    }
    // The main test comes first, so a reply that raises both versions asks for the required
    // update.
    if (reply_field::integer(v, "main_version") > GameInfo::UPDATE_VERSION_MAIN)
        d.updatePrompt = "main";
    else if (reply_field::integer(v, "sub_version") > GameInfo::UPDATE_VERSION_SUB)
        d.updatePrompt = "sub";
    return d;
}

std::string updatePromptText(const std::string& kind) { return tr(kind == "main" ? "update_main" : "update_sub"); }

}  // namespace velmora
