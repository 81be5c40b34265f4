/*
 * Turns each built-in page into a GET route that answers from memory.
 */
#include "site_pages.hpp"

#include <string>

#include <httplib.h>

namespace velmora::server {

void addSitePages(httplib::Server& server) {
    for (const SitePage& page : sitePages()) {
        const std::string html(page.html);
        // Captured by value: the handler outlives this pass of the loop, where html ends.
        server.Get("/" + std::string(page.name), [html](const httplib::Request&, httplib::Response& res) {
            res.set_content(html, "text/html; charset=utf-8");
        });
    }
}

}  // namespace velmora::server
