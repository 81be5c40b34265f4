/*
 * Finds text objects by name below a panel and fills them, puts cached picture bytes into an
 * image, and words the line about the server. The Component overloads forward to the Node ones. A
 * name that finds no text is passed over silently, so callers need no check of their own.
 */
#include "services/services_panel.hpp"

#include "data/sound_manager.hpp"
#include "engine/assets.hpp"
#include "engine/language_table.hpp"
#include "engine/text_fit.hpp"
#include "services/gcross.hpp"
#include "services/server_client.hpp"

namespace velmora::services_panel {

namespace {
TextBase* textOf(Node* n) { return n ? n->getComponentInChildren<TextBase>(true) : nullptr; }
}  // namespace

void setText(Node& parent, std::string_view name, const std::string& text) {
    if (auto* t = textOf(parent.findDeep(name))) t->setText(text);
}

void setText(Component& panel, std::string_view name, const std::string& text) { setText(panel.node(), name, text); }

void setFittedText(Node& parent, std::string_view name, const std::string& text) {
    if (auto* t = textOf(parent.findDeep(name))) setTextFitted(*t, text);
}

void setFittedText(Component& panel, std::string_view name, const std::string& text) {
    setFittedText(panel.node(), name, text);
}

void showPicture(Image* image, const std::string& file) {
    if (!image) return;
    Sprite s;
    // When no bytes come back the sprite stays empty, and setting it still matters: it takes away
    // the picture of an earlier fill.
    if (auto bytes = GCross::Instance().readPicture(file)) s = Assets::pictureFromBytes(*bytes, file);
    image->setSprite(s);
    image->preserveAspect = true;
    image->node().setActive(static_cast<bool>(s));
}

std::string serverNote(bool inOptions) {
    if (ServerClient::apiBase().empty()) return tr("server_note_offline");
    std::string text = tr(!ServerClient::usesBuiltIn() ? "server_note"
                          : inOptions                  ? "server_state_builtin"
                                                       : "server_note_builtin");
    // The 8 is the length of "{server}"; only its first occurrence is replaced, and a translation
    // without it stays as it is.
    if (auto p = text.find("{server}"); p != std::string::npos) text.replace(p, 8, ServerClient::serverName());
    return text;
}

}  // namespace velmora::services_panel
