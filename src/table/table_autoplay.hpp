#pragma once
// TableAutoplay: plays seat 0 by touching the table's buttons by name through the engine's input,
// as a player would: on the human's turn one of the enabled betting buttons by the run's policy,
// the Next button after a result, and on the money-charge pop-up first the advertisement (which the
// ads' own watcher then watches) and, when no advertisement came, the exit button.
//
// With an item policy (--items always|random) it also takes the item offers before it bets: the
// pocket-card change (touching the pocket cards to give up), the sixth-card choice (an offered card
// for a pocket card, or two for two), the hidden change (its advertisement watched), and, when an
// offer finds too few items, the free item of the item panel when it is ready. Each offer is tried
// once per hand, so an offer that cannot be paid does not loop.
#include <cstdint>
#include <random>

#include "engine/node.hpp"
#include "table/table_options.hpp"

namespace velmora {

class GameManager;

class TableAutoplay : public Component {
public:
    void awake() override;
    void update(float dt) override;

    AutoplayPolicy policy = AutoplayPolicy::CALL;
    ItemPolicy items = ItemPolicy::NEVER;
    int touches() const { return touches_; }

private:
    // One touch for the item flows this frame; false when they need none.
    bool itemTouch(GameManager& gm);
    bool takes();  // whether to take an offer, by the item policy
    int below(int n);
    void touchName(const std::string& name);

    std::mt19937_64 rng_;
    GameManager* gm_ = nullptr;
    int touches_ = 0;
    bool chargeAdAsked_ = false;  // the open money-charge pop-up's advertisement was asked for
    // Per hand: which offers were tried, and the size of the selection being made.
    int hand_ = -1;
    bool pocketTried_ = false, choiceTried_ = false, hiddenTried_ = false, freeTried_ = false;
    bool adViewAsked_ = false, hiddenAdAsked_ = false;
    int selection_ = 0;
    bool cancelChoice_ = false;
};

}  // namespace velmora
