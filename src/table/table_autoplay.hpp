#pragma once
// TableAutoplay: plays seat 0 by touching the table's buttons by name through the engine's input,
// as a player would: on the human's turn one of the enabled betting buttons by the run's policy,
// the Next button after a result, and on the money-charge pop-up first the advertisement (which the
// ads' own watcher then watches) and, when no advertisement came, the exit button.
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
    int touches() const { return touches_; }

private:
    std::mt19937_64 rng_;
    GameManager* gm_ = nullptr;
    int touches_ = 0;
    bool chargeAdAsked_ = false;  // the open money-charge pop-up's advertisement was asked for
};

}  // namespace velmora
