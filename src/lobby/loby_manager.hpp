#pragma once
// The lobby: the player's money, items, name and face, and the seven rooms of rising stakes, locked
// when the money is below the room's entry money or at or above its upper limit. Touching an open
// room enters its table through the loading scene; the VIP room is entered with one of its three
// stakes. (The coffer, the refill, the gifts and the lobby's pop-ups are not part of this lobby.)
#include <array>

#include "core/money.hpp"
#include "engine/graphics.hpp"
#include "engine/ui.hpp"

namespace velmora {

class LobyManager : public Component {
public:
    void awake() override;
    void start() override;
    void update(float dt) override;

    // Room i may be entered now.
    std::array<bool, 7> roomOpen{};

    void setRoom();
    void setMyMoney();
    void setMyItem();
    void setMyInfo();
    // Enters room `index` (with VIP stake `vip` for room 6) when it is open.
    void selectRoom(int index, int vip = 0);

private:
    std::array<Node*, 7> rooms_{};
    TextBase *myMoney_ = nullptr, *myItem_ = nullptr, *myName_ = nullptr;
    Image* myFace_ = nullptr;
};

}  // namespace velmora
