#pragma once
// Watching a logged hand again at the table. The play scene opened with a TableReplayRequest shows
// that hand instead of a visit: the seats, money, deals, board, actions, item exchanges, result and
// payout come from the log alone, played through the rules (HandReplay) and shown with the table's
// own animations and sounds. Nothing is saved, logged to the history or sent to the server.
//
// The hand is a row of steps the player sees (each ante, card dealt, blind, action, community deal,
// the opening of the cards, the payout). The controls work on that row: pause holds the hand before
// its next step, a step forward shows one step and holds again, a step back plays the hand again from
// its start without animation up to the step before and holds there, and the speed scales every wait
// and move (×0.5, ×1, ×2, ×4). Cards that were never shown at the table stay face down unless
// "show all cards" is on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics.hpp"
#include "engine/ui.hpp"
#include "history/hand_replay.hpp"
#include "shop/hand_history_panel.hpp"

namespace velmora {

class CardPicture;

struct TableReplayState {
    static constexpr double SPEEDS[] = {0.5, 1, 2, 4};

    TableReplayRequest request;
    std::unique_ptr<HandReplay> rules;  // this run of the hand, checked against the log
    bool paused = false;
    int stepsAllowed = 0;  // steps to show while paused (a step forward)
    double speed = 1;
    bool showAll = false;
    int step = 0;          // the steps of the hand reached in this run
    int fastUntil = 0;     // steps before this one run without showing (after a step back)
    bool holding = false;  // held before a step
    bool ended = false;
    std::vector<CardPicture*> board;     // the community cards dealt in this run
    std::vector<CardPicture*> replaced;  // pocket cards an exchange took out
    bool opened = false;                 // the cards have been opened

    bool fast() const { return step < fastUntil; }
    // A wait or a move of the table at the replay's speed.
    double scale(double seconds) const { return fast() ? 0 : seconds / speed; }
};

// The replay's controls over the table: "back", "pause", "play", "step", "speed_0.5" … "speed_4",
// "show_all_on" / "show_all_off" and "leave" reported through callback_on_touch.
class UI_Replay : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    void awake() override;
    // Shows the state: the pause button's word, the chosen speed, the toggle and the status line.
    void setState(const TableReplayState& state, const std::string& status);

private:
    void send(std::string_view kind);
    Toggle* showAll_ = nullptr;
    bool setting_ = false;
};

}  // namespace velmora
