/*
 * Loads the newest hands from the history files, turns each into display text and shows them
 * through a small pool of row objects moved along a long list. setData() stores the hands, gives
 * the content its full height and forces a bind; after that update() binds again when the scroll
 * offset reaches another row. rows_ and shownIndex_ run in parallel, and the row buttons look up
 * their hand through shownIndex_. The folder and the waiting replay request are static, shared by
 * the whole program.
 */
#include "shop/hand_history_panel.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/whatoo_utility.hpp"
#include "data/sound_manager.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/registry.hpp"
#include "engine/text_fit.hpp"
#include "history/hand_text.hpp"

namespace velmora {

namespace fs = std::filesystem;

namespace {
RegisterComponent<PopupHandHistory> registerPopupHandHistory{"PopupHandHistory"};

constexpr std::size_t kPoolRows = 9;  // the list shows six and a half rows; two more cover a scroll
constexpr double kNoteSeconds = 2.5;

fs::path& folderRef() {
    static fs::path folder;
    return folder;
}

// One slot, so at most one replay waits at a time; a newer request replaces it.
std::optional<TableReplayRequest>& requestRef() {
    static std::optional<TableReplayRequest> request;
    return request;
}

// The history's files are "hands-" and a zero-padded number: their names sort oldest first.
std::vector<fs::path> historyFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing: the loop ends and
    // the files found so far, perhaps none, are returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The name must start with "hands-" and end in ".jsonl": "hands-000012.jsonl" is taken,
        // "hands-000012.jsonl.tmp" is not.
        if (name.rfind("hands-", 0) == 0 && it->path().extension() == ".jsonl" && it->is_regular_file(ec))
            out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

TextBase* textIn(Node& n, std::string_view child) {
    Node* c = n.find(child);
    return c ? c->getComponent<TextBase>() : nullptr;
}

void setText(Node& row, std::string_view child, const std::string& text) {
    if (TextBase* t = textIn(row, child)) setTextFitted(*t, text);
}

std::string roomName(int room) {
    // Rooms 0 to 5 use the keys "level1" to "level6"; room 6 breaks the pattern with "level6_1".
    if (room < 0 || room > 6) return "?";
    return tr(room == 6 ? "level6_1" : "level" + std::to_string(room + 1));
}
}  // namespace

std::vector<HandRecord> loadHandHistory(const fs::path& folder, std::size_t most) {
    std::vector<HandRecord> newestFirst;
    if (folder.empty() || most == 0) return newestFirst;
    const auto files = historyFiles(folder);
    // Files and the hands inside each are walked backwards, and older files are not opened once
    // `most` is reached. With most = 1000 and 400 hands in the newest file, the last 600 of the
    // file before it follow.
    for (auto f = files.rbegin(); f != files.rend() && newestFirst.size() < most; ++f) {
        std::ifstream in(*f, std::ios::binary);
        if (!in) {
            logWarn("the hand history file {} cannot be read; it is skipped", f->string());
            continue;
        }
        std::vector<HandRecord> hands = readHandRecords(in);
        for (auto h = hands.rbegin(); h != hands.rend() && newestFirst.size() < most; ++h)
            newestFirst.push_back(std::move(*h));
    }
    return newestFirst;
}

HandHistoryRow handHistoryRow(const HandRecord& h, bool korean) {
    const std::string_view lang = korean ? "ko" : "en";
    HandHistoryRow row;
    row.room = roomName(h.room);
    // "2025-01-31 10:00:00" is shown as "01-31 10:00"; a log without the time shows the hand's number.
    if (h.at.size() >= 16)
        row.time = h.at.substr(5, 11);
    else
        row.time = "#" + std::to_string(h.hand);
    row.pocket = cardsWithSuits(h.playerPocket());
    row.board = h.board.empty() ? "-" : cardsWithSuits(h.board);
    row.hand = playerJokBoName(h, lang);
    // Without a named hand the row still says how it ended: folded by the player, or uncontested.
    if (row.hand.empty()) row.hand = tr(h.playerFolded() ? "history_folded" : "history_uncontested");
    const Money net = h.playerNet();
    row.result = net.sign();
    row.resultWord = tr(row.result > 0 ? "history_won" : row.result < 0 ? "history_lost" : "history_even");
    // The amount is formatted without its sign, which is put in front by hand: a net of -1200 is
    // formatted as 1200 and gets "-", while an even hand gets no sign.
    const Money size = row.result < 0 ? -net : net;
    row.resultAmount = (row.result > 0 ? "+" : row.result < 0 ? "-" : "") + WhaTooUtility::getMoneyTextBase(size);
    return row;
}

void PopupHandHistory::setFolder(fs::path folder) { folderRef() = std::move(folder); }
const fs::path& PopupHandHistory::folder() { return folderRef(); }

void PopupHandHistory::awake() {
    if (Node* list = find("List")) {
        scroll_ = list->getComponent<ScrollRect>();
        content_ = list->find("Content");
    }
    empty_ = find("empty");
    if (Node* n = find("note")) note_ = n->getComponent<TextBase>();
    onClickWithSound(*this, "bt_exit", "button_cancel", [this] {
        if (callback_on_touch) callback_on_touch("cancel");
    });
    makeRows();
}

void PopupHandHistory::makeRows() {
    // Calling this again keeps a pool that has rows; setData() calls it too, so a pool still empty
    // gets another try.
    if (!content_ || !rows_.empty()) return;
    for (std::size_t k = 0; k < kPoolRows; ++k) {
        Node* row = engine().instantiate("Prefabs/HandHistoryRow", *content_);
        if (!row) {
            logError("the hand history's row template 'Prefabs/HandHistoryRow' is missing");
            return;
        }
        row->setActive(false);
        rows_.push_back(row);
        // The largest size_t marks a row that shows no hand. It fails every `index <
        // hands_.size()` test, so a touch on such a row does nothing.
        shownIndex_.push_back(static_cast<std::size_t>(-1));
        // The row's buttons act on the hand the row object shows at the time of the touch.
        if (auto* bt = row->getComponent<Button>())
            onClickWithSound(*bt, "button_click", [this, k] {
                const std::size_t i = shownIndex_[k];
                if (i < hands_.size() && onReplay) onReplay(hands_[i]);
            });
        if (Node* copy = row->find("bt_copy"))
            if (auto* bt = copy->getComponent<Button>())
                onClickWithSound(*bt, "button_click", [this, k] { copyHand(shownIndex_[k]); });
    }
}

void PopupHandHistory::setData() { setData(loadHandHistory(folder(), MOST_HANDS)); }

void PopupHandHistory::setData(std::vector<HandRecord> hands) {
    hands_ = std::move(hands);
    makeRows();
    if (content_) {
        const Vec2 s = content_->hasSize() ? content_->size() : Vec2{0, 0};
        // The content is as high as all hands together, 1000 hands giving 112000 pixels, so the
        // scroll range covers the whole history though few rows exist.
        content_->setSize({s.x, static_cast<float>(hands_.size()) * ROW_STRIDE});
    }
    if (scroll_) scroll_->scrollToTop();
    if (empty_) empty_->setActive(hands_.empty());
    if (note_) note_->node().setActive(false);
    // Forced, because the same index may now mean another hand; it comes after the scroll to the
    // top so that the rows are laid from there.
    bindRows(true);
}

void PopupHandHistory::update(float) { bindRows(false); }

void PopupHandHistory::bindRows(bool force) {
    const float offset = scroll_ ? scroll_->offset() : 0;
    // An offset of 250 gives floor(250 / 112) = 2, so the pool starts at hand 2. The clamp matters
    // when the offset is negative, which must not be converted to an unsigned index.
    const auto first = static_cast<std::size_t>(std::max(0.0f, std::floor(offset / ROW_STRIDE)));
    // This runs every frame, so it leaves early while the first row in view is unchanged; bound_
    // lets the very first call through.
    if (!force && bound_ && first == first_) return;
    bound_ = true;
    first_ = first;
    const bool korean = engine().language().locale() == "ko";
    // Row object k shows hand first + k, so scrolling by one row gives every object another hand.
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        Node& row = *rows_[k];
        const std::size_t i = first + k;
        if (i >= hands_.size()) {
            row.setActive(false);
            shownIndex_[k] = static_cast<std::size_t>(-1);
            continue;
        }
        row.setActive(true);
        const Vec3 p = row.localPosition();
        // The half stride puts the row's position in the middle of its slot, counted downwards:
        // hand 0 at -56, hand 1 at -168.
        row.setLocalPosition({p.x, -(static_cast<float>(i) + 0.5f) * ROW_STRIDE, p.z});
        if (!force && shownIndex_[k] == i) continue;
        shownIndex_[k] = i;
        row.setName("HistoryRow" + std::to_string(i));
        const HandHistoryRow r = handHistoryRow(hands_[i], korean);
        setText(row, "room", r.room);
        setText(row, "time", r.time);
        setText(row, "pocket", r.pocket);
        setText(row, "board", r.board);
        if (TextBase* t = textIn(row, "hand")) t->setText(r.hand);
        const Color c = r.result > 0 ? WON : r.result < 0 ? LOST : EVEN;
        for (const char* name : {"result_word", "result_amount"})
            if (TextBase* t = textIn(row, name)) t->setColor(c);
        setText(row, "result_word", r.resultWord);
        setText(row, "result_amount", r.resultAmount);
    }
}

void PopupHandHistory::copyHand(std::size_t index) {
    // Also covers the empty-row mark passed on by a row's copy button.
    if (index >= hands_.size()) return;
    const bool korean = engine().language().locale() == "ko";
    engine().platform().setClipboard(handAsText(hands_[index], korean ? "ko" : "en"));
    showNote(tr("history_copied"));
}

void PopupHandHistory::showNote(const std::string& text) {
    if (!note_) return;
    note_->setText(text);
    note_->node().setActive(true);
    // Each note takes a new serial so that an older timer cannot hide a newer note. If a second
    // note comes 1 s after the first, the first timer finds the serial changed and does nothing,
    // and the second note keeps its full 2.5 s.
    const unsigned serial = ++noteSerial_;
    // The lambda takes its values as parameters, not captures: parameters are copied into the
    // coroutine's frame, while captures would be lost with the temporary lambda at the first wait.
    startTask([](PopupHandHistory* self, unsigned mine) -> Task {
        co_await wait(kNoteSeconds);
        if (self->noteSerial_ == mine && self->note_) self->note_->node().setActive(false);
    }(this, serial));
}

void TableReplayRequest::set(TableReplayRequest request) { requestRef() = std::move(request); }
bool TableReplayRequest::pending() { return requestRef().has_value(); }
std::optional<TableReplayRequest> TableReplayRequest::take() {
    std::optional<TableReplayRequest> out = std::move(requestRef());
    // Moving from an optional leaves it holding a moved-from value, so without the reset pending()
    // would stay true and the replay would be taken again.
    requestRef().reset();
    return out;
}

}  // namespace velmora
