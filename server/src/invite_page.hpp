#pragma once
// The page an invitation link opens (BASE/recommend.php?store=…&package_name=…&id=ID): it opens the
// installed game through its own link (velmora://invite?ID), which registers ID as the newcomer's
// inviter, and offers the game in the browser at the site's root (/?invite=ID) for everyone else.
#include <string>

namespace velmora::server {

// The page for the inviter `id` as it came in the link (any text: it is escaped for the page and the
// links). An empty id gives the same page with links that open the game without an inviter.
std::string invitationPage(const std::string& id);

}  // namespace velmora::server
