/*
 * Components that show a seat, a coin and a card on the table's nodes. PlayerUI looks its child
 * parts up once and then passes values on to whichever of them exist. TableCard is the view of one
 * CardPicture at a time: bind() links the two both ways and copies the picture's current state,
 * after which onCardPictureChanged() applies single changes. The link must be undone on rebinding
 * and on destruction, or the picture would keep a pointer to a view that no longer shows it.
 */
#include "table/table_objects.hpp"

#include "data/game_data.hpp"
#include "engine/engine.hpp"
#include "engine/registry.hpp"
#include "table/card_pictures.hpp"
#include "table/table_geometry.hpp"

#include <nlohmann/json.hpp>

namespace velmora {

namespace {
RegisterComponent<PlayerUI> registerPlayerUI{"PlayerUI"};
RegisterComponent<CoinMoney> registerCoinMoney{"CoinMoney"};
RegisterComponent<TableCard> registerTableCard{"TableCard"};

constexpr Color kDimmed{100.0f / 255, 100.0f / 255, 100.0f / 255, 1.0f};

// Tries find() first and searches deeper only when that fails. The result is null when the node or
// its component is missing, so users of these pointers check them first.
template <class T>
T* partOf(Node& root, std::string_view name) {
    Node* n = root.find(name);
    if (!n) n = root.findDeep(name);
    return n ? n->getComponent<T>() : nullptr;
}
}  // namespace

// ---- PlayerUI ----

void PlayerUI::awake() { bindParts(); }

void PlayerUI::bindParts() {
    face_back = partOf<SpriteRenderer>(node(), "face_back");
    turn = partOf<SpriteRenderer>(node(), "turn");
    face = partOf<SpriteRenderer>(node(), "face");
    flag = partOf<SpriteRenderer>(node(), "flag");
    player_name = partOf<TextBase>(node(), "name");
    money = partOf<TextBase>(node(), "money");
}

// The setting is taken only as an array of exactly two entries; an entry that is not a string
// leaves the current sprite name as it was.
void PlayerUI::configure(const Json& fields) {
    if (auto it = fields.find("faceBackImg"); it != fields.end() && it->is_array() && it->size() == 2) {
        for (int i = 0; i < 2; ++i)
            if ((*it)[i].is_string()) faceBackImg[i] = (*it)[i].get<std::string>();
    }
}

// Copies the configured sprite names but not the part pointers, which refer to nodes under the
// original; the copy finds its own in awake().
std::unique_ptr<Component> PlayerUI::clone() const {
    auto c = std::make_unique<PlayerUI>();
    c->faceBackImg = faceBackImg;
    return c;
}

// Index 0 uses the first back sprite, every other index the second. Back, turn mark and face share
// one offset so they stay stacked: for index 2 they lie at (-0.4, 0) and the flag at (0.9, 0.45).
void PlayerUI::setFace(std::string_view sprite, int index) {
    const auto layout = table_geometry::faceLayout(index);
    if (face_back) {
        face_back->setSprite(faceBackImg[index == 0 ? 0 : 1]);
        face_back->node().setLocalPosition({layout.face.x, layout.face.y, 0});
    }
    if (turn) turn->node().setLocalPosition({layout.face.x, layout.face.y, 0});
    if (face) {
        face->node().setLocalPosition({layout.face.x, layout.face.y, 0});
        face->setSprite(sprite);
    }
    if (flag) {
        flag->node().setActive(layout.showFlag);
        flag->node().setLocalPosition({layout.flag.x, layout.flag.y, 0});
    }
}

void PlayerUI::setFlag(std::string_view sprite) {
    if (flag) flag->setSprite(sprite);
}

void PlayerUI::setName(const std::string& name) {
    if (player_name) player_name->setText(name);
}

void PlayerUI::setMoney(const std::string& text) {
    if (money) money->setText(text);
}

void PlayerUI::setTurn(bool on) {
    if (turn) turn->node().setActive(on);
}

bool PlayerUI::turnShown() const { return turn && turn->node().activeSelf(); }

// Tints only the back, face and flag; the turn mark and the texts keep their colours.
void PlayerUI::setPlayerDie(bool value) {
    dimmed_ = value;
    const Color c = value ? kDimmed : Color::white();
    for (SpriteRenderer* s : {face_back, face, flag})
        if (s) s->setColor(c);
}

// ---- CoinMoney ----

void CoinMoney::setMoney(const std::string& sprite) {
    if (auto* s = node().getComponent<SpriteRenderer>()) s->setSprite(sprite);
}

// ---- TableCard ----

void TableCard::awake() {
    sprite_ = partOf<SpriteRenderer>(node(), "sprite");
    // A card without a "sprite" part draws with the renderer on its own node.
    if (!sprite_) sprite_ = node().getComponent<SpriteRenderer>();
    cancel_ = node().findDeep("cancel");
    change_ = node().findDeep("change");
    best_ = node().findDeep("best");
    collider_ = node().getComponent<BoxCollider2D>();
}

// The picture may have been bound to another TableCard since, so its view is cleared only while it
// still points here.
void TableCard::onDestroy() {
    if (picture_ && picture_->view() == this) picture_->setView(nullptr);
    picture_ = nullptr;
}

std::unique_ptr<Component> TableCard::clone() const { return std::make_unique<TableCard>(); }

// Null just releases the current picture. For a new one the view is set first, then image,
// collider, marks and tint are pulled over, since changes made before the binding were never
// reported to this card.
void TableCard::bind(CardPicture* picture) {
    if (picture_ && picture_->view() == this) picture_->setView(nullptr);
    picture_ = picture;
    setBest(false);
    if (!picture_) return;
    picture_->setView(this);
    refreshImage();
    for (auto what : {Change::COLLIDER, Change::CANCEL_MARK, Change::CHANGE_MARK, Change::SHADOW})
        onCardPictureChanged(*picture_, what);
}

void TableCard::setBest(bool on) {
    if (best_) best_->setActive(on);
}

void TableCard::refreshImage() {
    if (!sprite_ || !picture_) return;
    const std::string& name = picture_->pictureName();
    // With no picture name yet, the sprite already on the card stays.
    if (name.empty()) return;
    // The card design is looked up at every change of picture, so a change of design shows on the
    // next card drawn.
    const std::string_view atlas = card_pictures::atlasFor(GameData::Instance().adTime.adTime1);
    // The sprite key is the atlas name, a colon and the picture name; reserving the exact length
    // avoids regrowing the string.
    std::string full;
    full.reserve(atlas.size() + 1 + name.size());
    full.append(atlas).append(":").append(name);
    sprite_->setSprite(full);
}

void TableCard::onCardPictureChanged(CardPicture& picture, Change what) {
    // A change reported by a picture other than the bound one must not alter this card.
    if (&picture != picture_) return;
    switch (what) {
        case Change::IMAGE:
            // A new face or the back: a card of a new hand.
            setBest(false);
            refreshImage();
            break;
        case Change::COLLIDER:
            if (collider_) collider_->setEnabled(picture.colliderEnabled());
            break;
        case Change::CANCEL_MARK:
            if (cancel_) cancel_->setActive(picture.cancelShown());
            break;
        case Change::CHANGE_MARK:
            if (change_) change_->setActive(picture.changeShown());
            break;
        case Change::SHADOW:
            // Showing the shadow removes the best mark, so a caller that wants both has to call
            // setBest(true) afterwards. The tint is applied either way, which also restores the
            // colour when the shadow goes.
            if (picture.shadowShown()) setBest(false);
            if (sprite_) {
                const CardTint t = picture.tint();
                sprite_->setColor({t.r, t.g, t.b, t.a});
            }
            break;
    }
}

}  // namespace velmora
