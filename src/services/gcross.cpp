/*
 * Keeps the promotion list, its picture cache and the links to the listed games. init() loads the
 * stored list or puts an empty one in its place; refill() later overwrites the slots from a server
 * reply, saves, and hands back the downloads, whose bytes the caller passes to writePicture().
 * After loading or refilling, dataList.list has COUNT slots, and list_count says how many of them
 * are current. Pictures go to files or, while no folder is set, to a map; both take only names
 * that pass the same check.
 */
#include "services/gcross.hpp"

#include "core/url_text.hpp"
#include "data/saved_record.hpp"
#include "data/store_utility.hpp"
#include "data/tables/game_clock.hpp"
#include "data/tables/game_info.hpp"
#include "engine/log.hpp"
#include "services/server_reply.hpp"

#include <fstream>
#include <sstream>

namespace velmora {
namespace {

// Letters, digits, '.', '_' and '-' only, not starting with '.', without "..": such a name stays inside
// its folder whatever the system (no separators, no drive letters, no control characters).
bool isPlainFileName(std::string_view name, std::size_t maxLength) {
    if (name.empty() || name.size() > maxLength || name.front() == '.') return false;
    if (name.find("..") != std::string_view::npos) return false;
    // Bytes above 127 match none of these ranges, so a name with accented or Korean letters in
    // UTF-8 is refused.
    for (unsigned char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    return true;
}

// A cached picture's file: "icon_" or "banner_" and a safe package name.
bool isPictureFile(std::string_view file) { return isPlainFileName(file, GCross::MAX_PACKAGE_NAME + 7); }

using List = GCross::GCrossDataList;

// No entries; the list is filled up to COUNT stale entries after it is read.
List emptyList(const RepairClock&) { return List{}; }

// The list is read through the same repair step as the player's records: a stored list the game
// could not have written is kept aside before it is replaced.
constexpr FieldRule<List> kListRules[] = {
    inRangeRule<&List::list_count>("list_count",
                                   [](const List& l, const RepairClock&) {
                                       // The sign is tested before the cast, since -1 as size_t
                                       // would be a huge number. With 3 stored entries a count of
                                       // 3 passes, while 4 fails on the size and 11 fails on
                                       // COUNT.
                                       return l.list_count >= 0 && l.list_count <= GCross::COUNT &&
                                              static_cast<std::size_t>(l.list_count) <= l.list.size();
                                   }),
};
constexpr RecordSchema<List> kListSchema{GCross::GCROSS, &emptyList, kListRules};

}  // namespace

void GCross::init() {
    requireLoading = false;
    dataList = GCrossDataList{};
    loadList();
}

void GCross::loadList() {
    const LocalTime now = GameClock::now();
    const RepairClock clock = RepairClock::of(now.yyMMdd(), now.dateTimeText());
    const std::optional<std::string> text = StoreUtility::dataLoad(GCROSS);
    if (!text) {
        dataList = emptyList(clock);
        // An empty list is saved with its ten blank slots already in place and a count of 0, the
        // same shape refill() works on.
        dataList.list.resize(COUNT);
        saveList();
        return;
    }
    const std::string reason = readStoredRecord(kListSchema, *text, dataList, clock).reason;
    dataList.list.resize(COUNT);
    if (reason.empty()) return;
    // The original text is handed over together with its repaired form, which already has its
    // COUNT slots because of the resize above.
    const KeptAside kept = keepAsideAndWrite(StoreUtility::deviceStore(), GCROSS, *text, recordToText(dataList),
                                             clock.now);
    if (kept.status.ok())
        logWarn("the stored promotion list could not be read as it was ({}); it is kept under \"{}\"", reason,
                kept.keptAs);
    else
        logWarn("the stored promotion list could not be read ({}) nor set aside: {}", reason, kept.status.error);
}

void GCross::saveList() {
    StoreStatus st = StoreUtility::jsonDataSave(GCROSS, dataList);
    if (!st.ok()) logWarn("the promotion list could not be saved: {}", st.error);
}

// dataList is public and can be changed from outside, so the count is held within the list: 12
// with ten slots gives 10, and -1 gives 0.
int GCross::count() const { return std::clamp<int>(dataList.list_count, 0, static_cast<int>(dataList.list.size())); }

std::vector<GCross::Download> GCross::refill(const ServerReply& reply) {
    std::vector<Download> downloads;
    log_page = reply_field::text(reply.body, "log_page_url");
    // Reset before the status is looked at: a reply other than "200", or one whose data is no
    // array, leaves no current entries, and saveList() below stores that. The old slot contents
    // stay behind the count.
    dataList.list_count = 0;
    dataList.list.resize(COUNT);
    if (reply.is("200") && reply.data.is_array()) {
        int n = 0;
        for (const auto& game : reply.data) {
            if (n >= COUNT) break;  // the list holds ten; further games are left out
            const std::string package = reply_field::text(game, "package_name");
            if (!isSafePackageName(package)) {
                logWarn("promotion entry skipped: its package name cannot name a picture file");
                continue;
            }
            GCrossData& e = dataList.list[static_cast<std::size_t>(n)];
            e.package_name = package;
            e.game_title = reply_field::text(game, "game_title");
            e.game_icon_name = "icon_" + package;
            e.game_banner_name = "banner_" + package;
            e.game_download_url = reply_field::text(game, "game_download_uri");
            e.reward = static_cast<std::int32_t>(reply_field::integer(game, "reward"));
            e.new_best = static_cast<std::int32_t>(reply_field::integer(game, "new_best"));
            const auto cacheClear = static_cast<std::int32_t>(reply_field::integer(game, "cache_clear"));
            // image_cache still holds this slot's stored value. Stored 3 against a reply of 4
            // queues both pictures and keeps 4; 4 against 4 queues nothing unless one of the files
            // is missing, and then both are fetched.
            if (!hasPicture(e.game_icon_name) || !hasPicture(e.game_banner_name) || cacheClear != e.image_cache) {
                e.image_cache = cacheClear;
                requireLoading = true;
                downloads.push_back({reply_field::text(game, "game_icon_uri"), e.game_icon_name});
                downloads.push_back({reply_field::text(game, "game_banner_uri"), e.game_banner_name});
            }
            ++n;
        }
        dataList.list_count = n;
    }
    saveList();
    return downloads;
}

std::string GCross::trackingLink(const std::string& toGame, int kind, const std::string& downloadUrl) const {
    if (log_page.empty()) return downloadUrl;
    // The store address is escaped because its own '&' would otherwise end the download_url value:
    // a?b=1&c=2 goes in as a%3Fb%3D1%26c%3D2.
    return log_page + "?from_game=" + std::string(GameInfo::PACKAGE_NAME) + "&to_game=" + toGame +
           "&kind=" + std::to_string(kind) + "&download_url=" + escapeUrl(downloadUrl);
}

void GCross::setPictureFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    memory_.clear();
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        if (ec) logWarn("the picture folder {} cannot be made: {}", folder_.string(), ec.message());
    }
}

bool GCross::hasPicture(const std::string& file) const {
    if (!isPictureFile(file)) return false;
    if (folder_.empty()) return memory_.count(file) > 0;
    std::error_code ec;
    return std::filesystem::is_regular_file(folder_ / file, ec);
}

std::optional<std::string> GCross::readPicture(const std::string& file) const {
    if (!isPictureFile(file)) return std::nullopt;
    std::string bytes;
    if (folder_.empty()) {
        auto it = memory_.find(file);
        if (it == memory_.end()) return std::nullopt;
        bytes = it->second;
    } else {
        std::ifstream in(folder_ / file, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream ss;
        ss << in.rdbuf();
        bytes = ss.str();
    }
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

bool GCross::writePicture(const std::string& file, const std::string& bytes) {
    if (!isPictureFile(file)) return false;
    if (folder_.empty()) {
        memory_[file] = bytes;
        return true;
    }
    // Written beside and renamed over: a panel never reads half a picture.
    const std::filesystem::path target = folder_ / file;
    const std::filesystem::path tmp = folder_ / (file + ".part");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    // The block above has closed the stream, as some systems refuse to rename an open file;
    // rename() replaces a picture already there.
    std::filesystem::rename(tmp, target, ec);
    return !ec;
}

// Checks the bare package name. The longest prefix, "banner_", has 7 characters, so a name of 100
// gives a file name of 107, just the limit isPictureFile() sets.
bool GCross::isSafePackageName(std::string_view name) { return isPlainFileName(name, MAX_PACKAGE_NAME); }

std::string GCross::escapeUrl(std::string_view text) { return percentEncode(text); }

}  // namespace velmora
