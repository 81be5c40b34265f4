/*
 * Builds the invitation page by filling three placeholders in a fixed bilingual HTML text. The
 * inviter's id arrives as arbitrary text: it is percent-encoded for the links, and every inserted
 * value is then escaped for HTML. The page is made in memory for each call and shares no state
 * between calls.
 */
#include "invite_page.hpp"

#include <string_view>

#include "core/url_text.hpp"

namespace velmora::server {
namespace {

// Replaces the five characters that have a meaning in HTML, so <b> becomes &lt;b&gt;. Both kinds
// of quotes are included because the links go inside href attributes. Each input character is
// looked at once, so the ampersands added here are not escaped again.
std::string escapeHtml(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// The search resumes behind the inserted text. A replacement that contains the placeholder itself
// is therefore not expanded again, which would otherwise never end. `from` must not be empty.
void replaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// {APP} and {WEB} are the two links, {ID} the inviter as text; all three are escaped before they go in.
constexpr std::string_view kPage = R"page(<!DOCTYPE html>
<html lang="ko">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Velmora Hold'em · 초대 / Invitation</title>
<style>
body{font-family:sans-serif;max-width:40em;margin:2em auto;padding:0 1em;line-height:1.6;color:#f3e6c4;background:#111}
h1{font-size:1.5em}section+section{border-top:1px solid #444;margin-top:2em}
a.button{display:inline-block;min-height:44px;line-height:44px;padding:0 1.2em;margin:.4em .6em .4em 0;border-radius:8px;
background:#c9a44c;color:#111;text-decoration:none;font-weight:bold}a.button.second{background:#3a3222;color:#f3e6c4}
code{word-break:break-all}
</style>
</head>
<body>
<section lang="ko">
<h1>Velmora Hold'em 초대장</h1>
<p>친구(ID <code>{ID}</code>)가 Velmora Hold'em에 초대했습니다. 게임에서 이 초대를 받으면 둘 다 보상을 받습니다.</p>
<p><a class="button" href="{APP}">게임에서 열기</a><a class="button second" href="{WEB}">브라우저에서 하기</a></p>
<p>게임이 설치되어 있지 않으면 브라우저에서 바로 할 수 있습니다.</p>
</section>
<section lang="en">
<h1>An invitation to Velmora Hold'em</h1>
<p>A friend (ID <code>{ID}</code>) invites you to Velmora Hold'em. When the game takes this invitation, you both get a reward.</p>
<p><a class="button" href="{APP}">Open in the game</a><a class="button second" href="{WEB}">Play in the browser</a></p>
<p>Without the game installed, play it right here in the browser.</p>
</section>
<script>
// A phone with the game installed opens it at once; elsewhere the page stays with its two buttons.
if (window.matchMedia && matchMedia('(pointer: coarse)').matches) location.href = document.querySelector('a.button').href;
</script>
</body>
</html>
)page";

}  // namespace

std::string invitationPage(const std::string& id) {
    // Encoded once for both links, so that characters such as & or # in an id do not split the
    // address.
    const std::string query = percentEncode(id);
    std::string page(kPage);
    // The encoded link is escaped as well, since it stands in an attribute. An empty id leaves out
    // the question mark along with the value.
    replaceAll(page, "{APP}", escapeHtml(id.empty() ? "velmora://invite" : "velmora://invite?" + query));
    replaceAll(page, "{WEB}", escapeHtml(id.empty() ? "/" : "/?invite=" + query));
    // The id as text goes in last. An id that reads "{APP}" is then shown as those characters,
    // because the pass for that placeholder is already over.
    replaceAll(page, "{ID}", escapeHtml(id));
    return page;
}

}  // namespace velmora::server
