#pragma once
// The game's own web pages, served at the site's root beside the API: the privacy policy
// ("policy.html"), the terms of use ("provision.html") and the download page ("download.html"), each in
// Korean and English. They are the pages the game ships in its assets, built into the server.
#include <string_view>
#include <vector>

namespace httplib {
class Server;
}

namespace velmora::server {

struct SitePage {
    std::string_view name;  // the file name, also the path under the site's root
    std::string_view html;
};

const std::vector<SitePage>& sitePages();

// Answers GET /NAME for every page (text/html, UTF-8).
void addSitePages(httplib::Server& server);

}  // namespace velmora::server
