#pragma once
// The table's world objects: the seat display (PlayerUI), the chip (CoinMoney) and the card object
// (TableCard), which draws one of the rules' CardPicture models.
#include <array>
#include <string>
#include <string_view>

#include "core/card.hpp"
#include "engine/graphics.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"

namespace velmora {

class PlayerUI : public Component {
public:
    SpriteRenderer *face_back = nullptr, *face = nullptr, *flag = nullptr;
    SpriteRenderer* turn = nullptr;  // the glow around the frame while the seat is to act
    TextBase *player_name = nullptr, *money = nullptr;
    // Frame pictures: [0] for the human, [1] for a computer seat (set in the template).
    std::array<std::string, 2> faceBackImg{"seat_frame_player", "seat_frame_npc"};
    int charNumber = 0;
    int voiceNumber = 0;

    void awake() override;
    void configure(const Json& fields) override;
    std::unique_ptr<Component> clone() const override;

    // `index` is the seat: frame, face and flag are placed for that side of the table.
    void setFace(std::string_view sprite, int index);
    void setFlag(std::string_view sprite);
    void setName(const std::string& name);
    void setMoney(const std::string& text);
    // The glow around the seat whose turn it is: a shape, so the turn reads without its colour.
    void setTurn(bool on);
    bool turnShown() const;
    // Greys the frame, face and flag of a folded seat; false restores them.
    void setPlayerDie(bool value);
    bool dimmed() const { return dimmed_; }

private:
    void bindParts();
    bool dimmed_ = false;
};

// A chip: shows "coin_<colour>_<denomination>".
class CoinMoney : public Copyable<CoinMoney> {
public:
    void setMoney(const std::string& sprite);
};

// A card object on the table. It draws the CardPicture it is bound to: the picture (a face or the
// back, from the atlas of the card design saved now, looked up at every change), the grey shadow,
// the touch area and the two marks.
class TableCard : public Component, public CardPictureView {
public:
    void awake() override;
    void onDestroy() override;
    std::unique_ptr<Component> clone() const override;

    void bind(CardPicture* picture);
    CardPicture* picture() const { return picture_; }
    void onCardPictureChanged(CardPicture& picture, Change what) override;
    // The frame around a card of a winner's best five at the result: the winning cards are told by a
    // shape as well as by staying bright. Shading the card, or binding it anew, takes the frame away.
    void setBest(bool on);
    bool bestShown() const { return best_ && best_->activeSelf(); }

    // The move of this card now running, replaced by every new move.
    TweenHandle move;
    TweenHandle turn;

private:
    void refreshImage();
    CardPicture* picture_ = nullptr;
    SpriteRenderer* sprite_ = nullptr;
    Node* cancel_ = nullptr;
    Node* change_ = nullptr;
    Node* best_ = nullptr;
    BoxCollider2D* collider_ = nullptr;
};

}  // namespace velmora
