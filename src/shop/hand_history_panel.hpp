#pragma once
// The hand history panel, over the lobby and over the table: the last hands of this install, newest
// first, one row each with the room and time, the player's pocket cards, the board, the player's hand
// and its net result (in colour and in words, so that the colour is never the only sign).
//
// Only the rows in view exist as objects: a handful of row objects are laid over the list as it
// scrolls (by drag or by wheel) and show the hands that are in view now, so a history of thousands
// of hands scrolls like one of ten. Each row object is named after the hand it shows,
// "HistoryRow0" being the newest. A row's "bt_copy" puts the hand on the clipboard as plain text and
// says so; a touch elsewhere on a row asks for its replay (`onReplay`). "bt_exit" reports "cancel".
//
// The history is read when the panel opens; a file that cannot be read and any damaged line are
// skipped (the reader keeps every whole hand), so a damaged history never stops the panel.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics.hpp"
#include "engine/ui.hpp"
#include "history/hand_record.hpp"

namespace velmora {

// The hands of a history folder (its hands-NNNNNN.jsonl files), newest first, at most `most`.
std::vector<HandRecord> loadHandHistory(const std::filesystem::path& folder, std::size_t most);

// What one row shows, in the player's language.
struct HandHistoryRow {
    std::string room, time, pocket, board, hand;
    std::string resultWord, resultAmount;  // "Won" / "+1,200"
    int result = 0;                        // 1 won money, -1 lost money, 0 even
};
HandHistoryRow handHistoryRow(const HandRecord& hand, bool korean);

class PopupHandHistory : public Component {
public:
    static constexpr float ROW_STRIDE = 112;         // a row and the gap below it, in canvas pixels
    static constexpr std::size_t MOST_HANDS = 1000;  // the newest file or two of a full history
    static constexpr Color WON{0.49f, 0.95f, 0.54f, 1.0f};
    static constexpr Color LOST{1.0f, 0.48f, 0.43f, 1.0f};
    static constexpr Color EVEN{0.9f, 0.88f, 0.8f, 1.0f};

    // The data folder's history, set by the app once it knows the data folder (without one the
    // panel shows an empty history).
    static void setFolder(std::filesystem::path folder);
    static const std::filesystem::path& folder();

    std::function<void(std::string_view)> callback_on_touch;  // "cancel"
    std::function<void(const HandRecord&)> onReplay;

    void awake() override;
    void update(float dt) override;
    // Reads the history folder and shows it from the top.
    void setData();
    void setData(std::vector<HandRecord> hands);
    const std::vector<HandRecord>& hands() const { return hands_; }
    // The row objects made (the pool laid over the list), and the hand shown first in view.
    std::size_t rowObjectCount() const { return rows_.size(); }
    std::size_t firstShown() const { return first_; }
    // Copies hand `index` (0 = newest) as text and says so on the panel.
    void copyHand(std::size_t index);
    // A line at the panel's foot for a few seconds ("copied", or why a replay cannot start now).
    void showNote(const std::string& text);

private:
    void makeRows();
    void bindRows(bool force);

    std::vector<HandRecord> hands_;
    std::vector<Node*> rows_;
    std::vector<std::size_t> shownIndex_;  // the hand each row object shows
    ScrollRect* scroll_ = nullptr;
    Node* content_ = nullptr;
    Node* empty_ = nullptr;
    TextBase* note_ = nullptr;
    std::size_t first_ = 0;
    bool bound_ = false;
    unsigned noteSerial_ = 0;
};

// A replay asked for from the history panel (or the command line): the play scene shows that hand
// instead of starting a visit, and goes back to `returnScene` when the player leaves it ("" ends
// the game).
struct TableReplayRequest {
    HandRecord hand;
    std::string returnScene;
    int returnRoom = 0;
    int returnVip = 0;

    static void set(TableReplayRequest request);
    static bool pending();
    static std::optional<TableReplayRequest> take();
};

}  // namespace velmora
