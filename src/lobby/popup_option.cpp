/*
 * Fills and runs the options panel and the two play limit popups that follow from it. awake()
 * finds the controls and wires their touches; setData() comes after it and paints the saved values
 * through the setters with saving off. A touch calls a setter, which repaints the choice, puts the
 * value into GameData's setUp and calls saveSetting() for the log and the record. The card design
 * goes another way: it is kept in adTime and saved as a separate record. The play limit passes
 * from PopupPlayLimit to PopupPlayLimitConfirm, and PopupOption hides each one when it reports its
 * answer.
 */
#include "lobby/popup_option.hpp"

#include "data/game_data.hpp"
#include "data/run_log.hpp"
#include "data/sound_manager.hpp"
#include "data/tables/analytics.hpp"
#include "data/tables/game_clock.hpp"
#include "data/tables/game_info.hpp"
#include "data/tables/utility.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/loading.hpp"
#include "engine/platform/platform.hpp"
#include "engine/registry.hpp"
#include "lobby/lobby_panel.hpp"
#include "lobby/lobby_popups.hpp"
#include "lobby/lobby_rules.hpp"
#include "lobby/loby_ui_manager.hpp"

namespace velmora {

// The options offer exactly the settings' saved ranges.
static_assert(std::tuple_size_v<decltype(PopupOption::voices)> == GameData::SetUp::VOICE_COUNT);
static_assert(std::tuple_size_v<decltype(PopupOption::speeds)> == GameData::SetUp::SPEED_COUNT);
// back() is the longest choice, now 30, only while DAYS stays in ascending order.
static_assert(PopupPlayLimit::DAYS.back() <= GameData::SetUp::PLAY_LIMIT_MOST_DAYS);

namespace {
RegisterComponent<PopupOption> registerPopupOption{"PopupOption"};
RegisterComponent<PopupPlayLimit> registerPopupPlayLimit{"PopupPlayLimit"};
RegisterComponent<PopupPlayLimitConfirm> registerPopupPlayLimitConfirm{"PopupPlayLimitConfirm"};

using lobby_panel::CANCEL;
using lobby_panel::CLICK;

void play(const char* name) { SoundManager::Instance().Play(name); }

// The check mark at the left of a chosen button, so the choice shows by a shape and not only by the
// button's colour; made on the first painting, with the label moved right of it.
Node* chosenMark(Button& bt) {
    Node& n = bt.node();
    // Returning the mark made earlier keeps a repaint from adding a second one and from moving the
    // label again.
    if (Node* mark = n.find("chosen_mark")) return mark;
    constexpr float kMark = 34, kInset = 20;
    Node& mark = n.createChild("chosen_mark");
    auto& img = mark.addComponent<Image>();
    img.setSprite("toggle_on");
    // The mark lies over the button, so it must not take the touches meant for it.
    img.setRaycastTarget(false);
    mark.setSize({kMark, kMark});
    // Measured from the button's middle: on a button 200 wide the mark's centre is at -100 + 20 =
    // -80, so it spans -97 to -63.
    mark.setLocalPosition({-n.size().x / 2 + kInset, 0, 0});
    if (Node* label = n.find("label"); label && label->hasSize()) {
        // The label keeps its right edge and gives up room on the left. With the button 200 wide,
        // left is -80 + 17 + 2 = -61; a centred label 180 wide has its right edge at 90, so it
        // becomes 151 wide around 14.5.
        const float left = -n.size().x / 2 + kInset + kMark / 2 + 2;
        const float right = label->localPosition().x + label->size().x / 2;
        // A label that ends before the mark does is left alone, since its new width would be zero
        // or negative.
        if (right > left) {
            label->setLocalPosition({(left + right) / 2, label->localPosition().y, 0});
            label->setSize({right - left, label->size().y});
        }
    }
    return &mark;
}

// A choice button: its picture, its label's colour and the check mark of the chosen one.
void paintChoice(Button* bt, const std::string& sprite, bool chosen) {
    // A null button is skipped, so the setters can pass their array slots unchecked.
    if (!bt) return;
    if (auto* img = bt->node().getComponent<Image>()) img->setSprite(sprite);
    if (auto* label = bt->node().getComponentInChildren<TextBase>(true))
        label->setColor(chosen ? lobby_panel::WHITE : lobby_panel::OPTION_GREY);
    // The mark is made for the buttons not chosen too and only switched off there, so labels do
    // not jump when the choice moves.
    chosenMark(*bt)->setActive(chosen);
}

// saveRecords() is given only the record's name, so the caller must have put the new value into
// GameData's setUp before this call; `value` itself goes only to the log.
void saveSetting(const char* name, const nlohmann::ordered_json& value) {
    RunLog::write("option", {{"name", name}, {"value", value}});
    lobby_panel::saveRecords({GameData::SET_UP});
}
}  // namespace

// ---- PopupOption ----

void PopupOption::awake() {
    // A button's slot is its meaning to the setters: setVoice(), setSpeed() and setHelp() work
    // from the index, so the order of these lists must not change on its own.
    sounds = {findComponent<Button>("bt_sound_on"), findComponent<Button>("bt_sound_off")};
    voices = {findComponent<Button>("bt_voice_1"), findComponent<Button>("bt_voice_2"),
              findComponent<Button>("bt_voice_3")};
    speeds = {findComponent<Button>("bt_speed_1"), findComponent<Button>("bt_speed_2"),
              findComponent<Button>("bt_speed_3")};
    helps = {findComponent<Button>("bt_help_reasons"), findComponent<Button>("bt_help_odds"),
             findComponent<Button>("bt_help_coach")};
    for (int h = 0; h < 3; ++h)
        if (Button* b = helps[static_cast<std::size_t>(h)])
            b->onClick([this, h] {
                // Read at the touch, so each press flips the state of that moment. Reasons and
                // coach are stored inverted: with hideReasons false, `on` is true and the touch
                // calls setHelp(0, false), which stores hideReasons as true.
                const GameData::SetUp& s = GameData::Instance().setUp;
                const bool on = h == 0 ? !s.hideReasons : h == 1 ? s.showOdds : !s.hideCoach;
                setHelp(h, !on);
                play(CLICK);
            });
    if (Node* t = find("toggle1")) toggle1 = t->getComponent<Toggle>();
    if (Node* t = find("toggle2")) toggle2 = t->getComponent<Toggle>();
    if (Node* t = find("toggle3")) toggle3 = t->getComponent<Toggle>();

    onClickWithSound(*this, "bt_sound_on", nullptr, [this] {
        // The setting is stored before any sound is asked for. Turning sound off called
        // allClear(), so the lobby music has to be started again here.
        setSound(true);
        play(CLICK);
        SoundManager::Instance().Play("BGM_loby", Sound::Bgm);
    });
    onClickWithSound(*this, "bt_sound_off", nullptr, [this] { setSound(false); });
    static constexpr const char* kVoiceSample[3] = {"man/bet_0_9", "man/bet_1_9", "woman/bet_0_9"};
    for (int v = 0; v < 3; ++v)
        if (voices[static_cast<std::size_t>(v)])
            voices[static_cast<std::size_t>(v)]->onClick([this, v] {
                // The voice is saved first, then a sample line is played so that the player hears
                // what was chosen.
                setVoice(v);
                play(kVoiceSample[v]);
            });
    // bt_speed_1 is slow (2), bt_speed_2 normal (1), bt_speed_3 fast (0).
    for (int i = 0; i < 3; ++i)
        if (speeds[static_cast<std::size_t>(i)])
            speeds[static_cast<std::size_t>(i)]->onClick([this, i] {
                setSpeed(2 - i);
                play(CLICK);
            });
    if (toggle1)
        toggle1->onValueChanged([this](bool on) {
            play(CLICK);
            // A toggle also reports when it goes off; acting only on `on` means that just the
            // newly chosen design is saved.
            if (on) chooseDesign("classic");
        });
    if (toggle2)
        toggle2->onValueChanged([this](bool on) {
            play(CLICK);
            if (on) chooseDesign("simple");
        });
    if (toggle3)
        toggle3->onValueChanged([this](bool on) {
            play(CLICK);
            if (on) chooseDesign("four-colour");
        });

    // Runs parallel to the buttons below: the index of the button picks the language code to save.
    static constexpr const char* kLanguages[3] = {"", "ko", "en"};
    languages = {findComponent<Button>("bt_lang_system"), findComponent<Button>("bt_lang_ko"),
                 findComponent<Button>("bt_lang_en")};
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i])
            languages[i]->onClick([this, i] {
                play(CLICK);
                setLanguage(kLanguages[i]);
            });
    textScaleButton = findComponent<Button>("bt_text_scale");
    if (textScaleButton)
        textScaleButton->onClick([this] {
            play(CLICK);
            const auto& sizes = GameData::SetUp::TEXT_SCALES;
            const auto at = std::find(sizes.begin(), sizes.end(), GameData::Instance().setUp.textScale);
            // The end is tested before at + 1 is formed. A saved size that is not in the list and
            // the last size in it both lead to the first one.
            setTextScale(at == sizes.end() || at + 1 == sizes.end() ? sizes.front() : *(at + 1));
        });
    serverField_ = findComponent<InputField>("server_field");
    onClickWithSound(*this, "bt_server_apply", CLICK, [this] { changeServer(); });

    onClickWithSound(*this, "bt_play_limit", CLICK, [this] { openPlayLimit(); });
    onClickWithSound(*this, "bt_rating", CLICK, [] {
        LobyUIManager& ui = LobyUIManager::Instance();
        if (auto* r = ui.open<PopupRating>(UI_LOBY::POPUP_RATING))
            r->callback_on_touch = [] {
                play(CANCEL);
                LobyUIManager::Instance().hide(UI_LOBY::POPUP_RATING);
            };
    });
    // The page's address is read at the touch: the server (and with it the site) may have changed.
    auto link = [this](std::string_view page) {
        // The handler keeps the view and not the characters, so `page` must refer to text that
        // lives as long as the button, such as a constant.
        return [this, page] { engine().platform().openUrl(GameInfo::pageUrl(page)); };
    };
    onClickWithSound(*this, "bt_privacy", CLICK, link(GameInfo::PRIVACY_POLICY_PAGE));
    onClickWithSound(*this, "bt_terms", CLICK, link(GameInfo::TERMS_OF_USE_PAGE));
    onClickWithSound(*this, "bt_share", CLICK, link(GameInfo::STORE_PAGE));
    onClickWithSound(*this, "bt_data_backup", CLICK, [this] {
        // Looked up at the touch, so the controller may set on_backup after awake() has run; until
        // then the button only clicks.
        if (on_backup) on_backup();
    });
    onClickWithSound(*this, "bt_exit", CANCEL, [this] {
        if (callback_on_touch) callback_on_touch(GameData::Instance().setUp.speed);
    });
    lobby_panel::setText(lobby_panel::textNamed(*this, "version"), std::string(GameInfo::VERSION));
}

// Saving is off in each call, so opening the panel writes no log line or record, reloads no scene
// and leaves the running text scale alone.
void PopupOption::setData() {
    const GameData::SetUp& s = GameData::Instance().setUp;
    setSound(s.soundOn, false);
    setVoice(s.voice, false);
    setSpeed(s.speed, false);
    setHelp(0, !s.hideReasons, false);
    setHelp(1, s.showOdds, false);
    setHelp(2, !s.hideCoach, false);
    // A design not chosen yet shows as classic, the pictures the table uses for it.
    const std::string& design = GameData::Instance().adTime.adTime1;
    const bool simple = design == "simple", fourColour = design == "four-colour";
    // Set without notifying: the handlers from awake() would otherwise click and save a design
    // merely because the panel was filled.
    if (toggle1) toggle1->setIsOnWithoutNotify(!simple && !fourColour);
    if (toggle2) toggle2->setIsOnWithoutNotify(simple);
    if (toggle3) toggle3->setIsOnWithoutNotify(fourColour);
    setLanguage(s.language, false);
    setTextScale(s.textScale, false);
    if (serverField_) serverField_->setText(s.server_url);
    showServer();
}

void PopupOption::setLanguage(const std::string& choice, bool save) {
    // A choice other than "ko" or "en" lights slot 0, the system's language.
    const std::size_t chosen = choice == "ko" ? 1 : choice == "en" ? 2 : 0;
    for (std::size_t i = 0; i < languages.size(); ++i)
        paintChoice(languages[i], bts_small[i == chosen ? 0 : 1], i == chosen);
    if (!save) return;
    GameData& gd = GameData::Instance();
    // Compared before the assignment below, which would make the two equal. Touching the current
    // language saves it again but does not reload the lobby.
    const bool changed = gd.setUp.language != choice;
    gd.setUp.language = choice;
    saveSetting("language", choice);
    if (!changed) return;
    // The locale has to change before the scene loads, because the new panels call tr() while they
    // wake.
    applyLanguage(engine(), choice);
    // Many texts are set once when a panel wakes: the lobby comes back whole in the new language.
    SceneLoading::loadThrough("LobyScene");
}

// Needs no open panel. "ko" and "en" are used as the locale directly; with another choice the
// platform's language goes through LanguageTable::localeFor().
void PopupOption::applyLanguage(Engine& e, std::string_view choice) {
    const std::string locale = choice == "ko" || choice == "en"
                                   ? std::string(choice)
                                   : LanguageTable::localeFor(e.platform().systemLanguage());
    e.language().setLocale(locale);
    // Follows the locale just settled and not the device: the choice "ko" on a device set to
    // English still passes true.
    e.language().setSystemLanguageKorean(locale == "ko");
    GameInfo::locale = locale;
}

void PopupOption::changeServer() {
    // A panel without the field counts as an empty address, and a missing change hook ends like a
    // refused address.
    const std::string typed = serverField_ ? serverField_->text() : std::string();
    const auto address = server.change ? server.change(typed) : std::nullopt;
    // This tests for a missing answer, not an empty one: "" is a valid answer and gets saved. On a
    // refusal the typed text stays in the field, so the player can correct it.
    if (!address) {
        lobby_panel::setText(lobby_panel::textNamed(*this, "server_state"), tr("server_invalid"));
        return;
    }
    GameData::Instance().setUp.server_url = *address;
    saveSetting("server_url", *address);
    // Shows the address as it was accepted, which may differ from what was typed.
    if (serverField_) serverField_->setText(*address);
    // Also replaces a "server_invalid" message left by an earlier try.
    showServer();
}

void PopupOption::showServer() {
    lobby_panel::setText(lobby_panel::textNamed(*this, "server_state"), server.state ? server.state() : std::string());
}

void PopupOption::setSound(bool on, bool save) {
    paintChoice(sounds[0], bts_normal[on ? 0 : 1], on);
    paintChoice(sounds[1], bts_normal[on ? 1 : 0], !on);
    // Comes before the save check, so filling the panel while sound is off clears the sounds as
    // well.
    if (!on) SoundManager::Instance().allClear();
    if (!save) return;
    GameData::Instance().setUp.soundOn = on;
    saveSetting("soundOn", on);
}

void PopupOption::setHelp(int which, bool on, bool save) {
    // `which` is used below as an index into helps and kNames, so other values stop here.
    if (which < 0 || which > 2) return;
    paintChoice(helps[static_cast<std::size_t>(which)], bts_small[on ? 0 : 1], on);
    if (!save) return;
    GameData::SetUp& s = GameData::Instance().setUp;
    // Saved as what is off, so that a record from before these options keeps the defaults.
    if (which == 0) s.hideReasons = !on;
    if (which == 1) s.showOdds = on;
    if (which == 2) s.hideCoach = !on;
    static constexpr const char* kNames[3] = {"hideReasons", "showOdds", "hideCoach"};
    // The log gets the stored field's own value: turning the reasons on logs hideReasons as false,
    // turning the odds on logs showOdds as true.
    saveSetting(kNames[which], which == 1 ? on : !on);
}

void PopupOption::setTextScale(int percent, bool save) {
    // A size outside the list is replaced by the first one before it is shown, applied or saved.
    if (!GameData::SetUp::isTextScale(percent)) percent = GameData::SetUp::TEXT_SCALES.front();
    if (textScaleButton)
        if (auto* label = textScaleButton->node().getComponentInChildren<TextBase>(true))
            label->setText(tr("ui_text_scale") + " " + std::to_string(percent) + "%");
    if (!save) return;
    GameData::Instance().setUp.textScale = static_cast<std::uint16_t>(percent);
    // The scale is a factor, so 150 percent would be passed as 1.5.
    TextBase::setScale(static_cast<float>(percent) / 100.0f);
    saveSetting("textScale", percent);
}

// A voice outside 0 to 2 matches no slot and leaves the three buttons unmarked.
void PopupOption::setVoice(int voice, bool save) {
    for (std::size_t i = 0; i < voices.size(); ++i)
        paintChoice(voices[i], bts_small[static_cast<int>(i) == voice ? 0 : 1], static_cast<int>(i) == voice);
    if (!save) return;
    GameData::Instance().setUp.voice = static_cast<std::uint8_t>(voice);
    saveSetting("voice", voice);
}

void PopupOption::setSpeed(int speed, bool save) {
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        // The slots run from slow to fast while the stored speed runs the other way: speed 0 marks
        // slot 2, because 2 - 2 is 0.
        const bool chosen = 2 - static_cast<int>(i) == speed;
        paintChoice(speeds[i], bts_small[chosen ? 0 : 1], chosen);
    }
    if (!save) return;
    GameData::Instance().setUp.speed = static_cast<std::uint8_t>(speed);
    saveSetting("speed", speed);
}

// Paints nothing, because the toggle that was touched already shows its state. adTime1 is set
// first, since saveRecords() receives only the record's name.
void PopupOption::chooseDesign(const char* design) {
    GameData& gd = GameData::Instance();
    gd.adTime.adTime1 = design;
    RunLog::write("option", {{"name", "card"}, {"value", design}});
    lobby_panel::saveRecords({GameData::AD_TIME});
    Utility::LogAnalyticsEvent(AnalyticsEvents::cardChosen(design));
}

void PopupOption::openPlayLimit() {
    LobyUIManager& ui = LobyUIManager::Instance();
    if (auto* p = ui.open<PopupPlayLimit>(UI_LOBY::POPUP_PLAY_LIMIT)) {
        // Each opening starts again from the shortest limit. The handler below captures this
        // panel, which therefore has to outlive the popup's use of it.
        p->setData();
        p->callback_on_touch = [this](std::string_view kind, int days) { on_play_limit_touch(kind, days); };
    }
}

void PopupOption::on_play_limit_touch(std::string_view kind, int days) {
    LobyUIManager::Instance().hide(UI_LOBY::POPUP_PLAY_LIMIT);
    // Nothing has been saved at this point; only "yes" leads on to the confirmation.
    if (kind != "yes") {
        play(CANCEL);
        return;
    }
    play(CLICK);
    play_limit_confirm(days);
}

void PopupOption::play_limit_confirm(int days) {
    LobyUIManager& ui = LobyUIManager::Instance();
    if (auto* p = ui.open<PopupPlayLimitConfirm>(UI_LOBY::POPUP_PLAY_LIMIT_CONFIRM)) {
        p->setData(days);
        p->callback_on_touch = [this](std::string_view kind) { on_play_limit_confirm_touch(kind); };
    }
}

void PopupOption::on_play_limit_confirm_touch(std::string_view kind) {
    LobyUIManager::Instance().hide(UI_LOBY::POPUP_PLAY_LIMIT_CONFIRM);
    if (kind == "yes") {
        // The popup calls saveSetting() with the date before it reports "yes", so the limit is
        // handed over for saving before the game quits.
        engine().quit(0);
        return;
    }
    play(CANCEL);
}

// ---- PopupPlayLimit ----

void PopupPlayLimit::awake() {
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        // Node names count from 1 and the array from 0, so "toggle1" belongs to DAYS[0], 3 days.
        if (Node* t = find("toggle" + std::to_string(i + 1))) toggles[i] = t->getComponent<Toggle>();
        if (!toggles[i]) continue;
        toggles[i]->onValueChanged([this, i](bool on) {
            play(CLICK);
            // A toggle going off is ignored, so limitDay holds the choice last turned on.
            if (on) limitDay = DAYS[i];
        });
    }
    onClickWithSound(*this, "bt_no", nullptr, [this] {
        if (callback_on_touch) callback_on_touch("no", limitDay);
    });
    onClickWithSound(*this, "bt_yes", nullptr, [this] {
        if (callback_on_touch) callback_on_touch("yes", limitDay);
    });
}

void PopupPlayLimit::setData() {
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (toggles[i]) toggles[i]->setIsOnWithoutNotify(i == 0);
    // Setting the toggles silently skips the handlers that would update limitDay, so it is reset
    // by hand to match the first toggle.
    limitDay = DAYS[0];
}

// ---- PopupPlayLimitConfirm ----

void PopupPlayLimitConfirm::awake() {
    limitDayText = lobby_panel::textNamed(*this, "limit_day");
    onClickWithSound(*this, "bt_no", nullptr, [this] {
        if (callback_on_touch) callback_on_touch("no");
    });
    onClickWithSound(*this, "bt_yes", nullptr, [this] {
        GameData& gd = GameData::Instance();
        // Stored and saved before the report, because PopupOption quits the game on "yes".
        gd.setUp.restrictions_date = openDate;
        saveSetting("restrictions_date", openDate);
        if (callback_on_touch) callback_on_touch("yes");
    });
}

void PopupPlayLimitConfirm::setData(int days) {
    // Worked out once, at opening, and kept: the date saved on "yes" is the one the player read,
    // even if midnight passes in between. This must run before "yes" can be touched, or openDate
    // would be empty or left from an earlier opening.
    openDate = lobby_rules::playLimitOpenDate(GameClock::now(), days);
    lobby_panel::setText(limitDayText, openDate);
}

}  // namespace velmora
