/*
 * Helpers for the lobby's panels: finding and setting a label, and saving records with their run
 * log lines. textNamed may return null and setText ignores null, so a panel lacking a label needs
 * no check of its own.
 */
#include "lobby/lobby_panel.hpp"

#include <nlohmann/json.hpp>

#include "data/game_data.hpp"
#include "data/run_log.hpp"
#include "data/sound_manager.hpp"
#include "engine/log.hpp"

namespace velmora::lobby_panel {

TextBase* textNamed(Component& panel, std::string_view name) {
    Node* n = panel.find(name);
    return n ? n->getComponentInChildren<TextBase>(true) : nullptr;
}

void setText(TextBase* t, const std::string& text) {
    if (t) t->setText(text);
}

bool saveRecords(std::initializer_list<std::string_view> keys) {
    GameData& gd = GameData::Instance();
    StoreStatus st = gd.save(keys);
    if (!st.ok()) {
        logError("the game could not be saved: {}", st.error);
        return false;
    }
    // Reached only after the save succeeded, so a refused save leaves no "save" line. Keys other
    // than GAME and EVENT_LOG log just their name.
    for (std::string_view key : keys) {
        nlohmann::ordered_json f{{"key", key}};
        if (key == GameData::GAME) {
            f["gameMoney"] = gd.game.gameMoney;
            f["myItem"] = gd.game.myItem;
        } else if (key == GameData::EVENT_LOG) {
            f["coffer"] = gd.eventLog.eventLog1;
        }
        RunLog::write("save", f);
    }
    return true;
}

}  // namespace velmora::lobby_panel
