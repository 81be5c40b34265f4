#pragma once
// The options: sound, the dealer's voice, the game speed, the card design, the language, the game
// server and the table's help (the seats' reasons, the player's odds, the coach), each saved the
// moment it is chosen; the rating information, the privacy, terms and store pages; the data backup; the version;
// and the play limit of 3, 7, 15 or 30 days (PopupPlayLimit, then PopupPlayLimitConfirm, whose "yes"
// saves the first day the game may be played again and quits).
//
// PopupOption reports its close with the current speed through callback_on_touch, and the backup
// button through on_backup (the controller knows whether the player is signed in).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/graphics.hpp"
#include "engine/ui.hpp"

namespace velmora {

class PopupOption : public Component {
public:
    std::function<void(int speed)> callback_on_touch;
    std::function<void()> on_backup;
    std::string bts_normal[2] = {"btn_option_on", "btn_option_off"};
    std::string bts_small[2] = {"btn_option_small_on", "btn_option_small_off"};
    std::array<Button*, 2> sounds{};                                    // on, off
    std::array<Button*, 3> voices{};                                    // voice 0, 1, 2
    std::array<Button*, 3> speeds{};                                    // slow, normal, fast
    Toggle *toggle1 = nullptr, *toggle2 = nullptr, *toggle3 = nullptr;  // classic, simple, four-colour
    std::array<Button*, 3> languages{};                                 // the system's, 한국어, English

    // The game server as the online services see it, for the server row: a line saying which server
    // is in use, and a change to the typed address, which answers the address to save ("" for the
    // game's own server), or none, changing nothing, for an address the game cannot use.
    struct ServerHooks {
        std::function<std::string()> state;
        std::function<std::optional<std::string>(const std::string&)> change;
    };
    static inline ServerHooks server;
    // The table's help: the seats' reason bubbles, the player's odds, the coach's line.
    std::array<Button*, 3> helps{};

    void awake() override;
    // Shows the saved settings.
    void setData();
    // Each shows the choice and saves it (unless `save` is false, as when the panel is filled).
    void setSound(bool on, bool save = true);
    void setVoice(int voice, bool save = true);
    void setSpeed(int speed, bool save = true);
    // The language: "" (the system's), "ko" or "en". Saving it applies it at once: the lobby comes
    // back in the new language.
    void setLanguage(const std::string& choice, bool save = true);
    // Makes `choice` ("" the system's, "ko", "en") the running game's language.
    static void applyLanguage(Engine& engine, std::string_view choice);
    // The table's help (0 reasons, 1 odds, 2 coach) on or off.
    void setHelp(int which, bool on, bool save = true);
    // The size of the texts in percent (one of the saved setting's sizes), applied at once.
    void setTextScale(int percent, bool save = true);
    Button* textScaleButton = nullptr;  // each touch takes the next size, after the largest the smallest

    void openPlayLimit();
    void on_play_limit_touch(std::string_view kind, int days);
    void play_limit_confirm(int days);
    void on_play_limit_confirm_touch(std::string_view kind);

private:
    void chooseDesign(const char* design);
    void changeServer();
    void showServer();
    InputField* serverField_ = nullptr;
};

class PopupPlayLimit : public Component {
public:
    static constexpr std::array<int, 4> DAYS{3, 7, 15, 30};
    std::function<void(std::string_view, int)> callback_on_touch;
    std::array<Toggle*, 4> toggles{};
    int limitDay = DAYS[0];
    void awake() override;
    void setData();
};

class PopupPlayLimitConfirm : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    TextBase* limitDayText = nullptr;
    std::string openDate;
    void awake() override;
    // The first day of play again after `days` from today.
    void setData(int days);
};

}  // namespace velmora
