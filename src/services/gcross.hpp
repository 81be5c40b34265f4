#pragma once
// The cross promotion: the maker's other games as the game server lists them, kept in the device's
// store under "GCross" (ten entries; those from list_count on are stale), with each game's icon and
// banner cached as files in the picture folder, and the tracking links that open a game's store page.
//
// A server's package_name becomes part of a file name, so it is checked first: an entry whose name
// could leave the picture folder (separators, "..", control characters, an empty or over-long name)
// is skipped and logged, and the entries after it move up.

#include "fx/c_singleton.hpp"

#include "data/record_json.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace velmora {

struct ServerReply;

class GCross : public CSingleton<GCross> {
public:
    struct GCrossData {
        std::string package_name;
        std::string game_title;
        std::int32_t image_cache = 0;  // the version of the game's pictures ("cache_clear")
        std::string game_icon_name;    // "icon_" + package_name: the cached icon's file
        std::string game_banner_name;  // "banner_" + package_name
        std::string game_download_url;
        std::int32_t reward = 0;    // kept, not shown
        std::int32_t new_best = 0;  // badge: 0 none, 1 the first picture, 2 the second
        static constexpr auto jsonFields() {
            return std::make_tuple(
                jsonField("package_name", &GCrossData::package_name), jsonField("game_title", &GCrossData::game_title),
                jsonField("image_cache", &GCrossData::image_cache),
                jsonField("game_icon_name", &GCrossData::game_icon_name),
                jsonField("game_banner_name", &GCrossData::game_banner_name),
                jsonField("game_download_url", &GCrossData::game_download_url),
                jsonField("reward", &GCrossData::reward), jsonField("new_best", &GCrossData::new_best));
        }
        bool operator==(const GCrossData&) const = default;
    };
    struct GCrossDataList {
        std::int32_t list_count = 0;
        std::vector<GCrossData> list;
        static constexpr auto jsonFields() {
            return std::make_tuple(jsonField("list_count", &GCrossDataList::list_count),
                                   jsonField("list", &GCrossDataList::list));
        }
    };
    // A picture to fetch: from `url` into the cached file `file`.
    struct Download {
        std::string url;
        std::string file;
    };

    static constexpr int HOUSE_AD = 0;
    static constexpr int GCROSS_AD = 1;
    static constexpr int COUNT = 10;
    static constexpr const char* GCROSS = "GCross";
    // The longest package_name accepted as part of a file name.
    static constexpr std::size_t MAX_PACKAGE_NAME = 100;

    std::string log_page;            // the tracking page of this run's game list reply ("" until then)
    bool requireLoading = false;     // a picture download was started during this start
    bool visibleMoreGameBT = false;  // the lobby shows its more-games button
    GCrossDataList dataList;

    // Clears requireLoading and loads the stored list (or makes and saves an empty one). A stored list
    // that is not one the game writes (not an object, a field of the wrong type, a count outside 0 to
    // COUNT or past the stored entries) is kept aside under "GCross.set_aside TIME" and replaced by
    // its repaired form.
    void init();
    void loadList();
    void saveList();
    // The valid entries (the first list_count, never more than the list holds).
    int count() const;

    // Refills the list from a game list reply that arrived; returns the pictures to fetch. The list is
    // saved before any download has finished.
    std::vector<Download> refill(const ServerReply& reply);

    // The link that opens a game: through the tracking page when this run has one, else the game's
    // own address. `kind` is HOUSE_AD or GCROSS_AD.
    std::string trackingLink(const std::string& toGame, int kind, const std::string& downloadUrl) const;

    // The picture cache: files in `folder`; with an empty folder the pictures are kept in memory for
    // this run only.
    void setPictureFolder(std::filesystem::path folder);
    const std::filesystem::path& pictureFolder() const { return folder_; }
    bool hasPicture(const std::string& file) const;
    // The picture's bytes; none when missing or empty.
    std::optional<std::string> readPicture(const std::string& file) const;
    // Replaces the picture; false when it cannot be written.
    bool writePicture(const std::string& file, const std::string& bytes);

    // True when `name` may become part of a file name inside the picture folder.
    static bool isSafePackageName(std::string_view name);
    // Escapes a text for use inside a URL's query (RFC 3986 unreserved characters stay).
    static std::string escapeUrl(std::string_view text);

private:
    std::filesystem::path folder_;
    std::map<std::string, std::string> memory_;
};

}  // namespace velmora
