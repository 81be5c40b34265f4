// The table as a player sees it: whole hands played headless in the seven-seat rooms and in room 2,
// with the item offers taken, and at the deal, the player's turn, an item offer, a card choice, the
// hidden change and hurry buttons, the opened cards and the result every visible text, plate, badge,
// button, avatar and card lying still is measured on screen. No two of them may overlap (beyond a
// small margin), unless the layout means them to, and none may leave the picture. At the first
// result every seat is also shown all in and winning at once, so that the badges of a seat are seen
// together. The table is laid out on a 16:9 screen, a taller one and a wider one (the picture is
// letterboxed). VELMORA_LAYOUT_PNG=DIR writes the picture of each new moment to DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "engine/graphics.hpp"
#include "engine/render/renderer.hpp"
#include "fx/c_moving_object.hpp"
#include "table/game_ui_manager.hpp"
#include "table/table_objects.hpp"
#include "table/ui_item_use.hpp"
#include "table/ui_poker.hpp"
#include "table_fixture.hpp"

namespace velmora::testing_table {
namespace {

struct Box {
    float x0, y0, x1, y1;  // screen pixels, y down
    bool overlaps(const Box& o, float margin) const {
        return std::min(x1, o.x1) - std::max(x0, o.x0) > margin && std::min(y1, o.y1) - std::max(y0, o.y0) > margin;
    }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << int(b.x0) << "," << int(b.y0) << ")-(" << int(b.x1) << "," << int(b.y1) << ")";
}

struct Element {
    std::string name;  // e.g. "JokBo3", "PlayerUI4/plate", "Card17"
    Box box;
};

// The pieces of the table a player reads, by the name of their object (with a seat number or a
// copy's number after it). Texts and pictures below one of them belong to it.
const char* const kPieces[] = {"JokBo", "AllIn", "Bet", "CallMoney", "WinnerMoney", "ResultMoney", "WinnerJokBo",
                               "PotBox", "MyTotalBox", "RoomName", "RoomInfo", "GameExit", "MyItem", "Next",
                               "HidenChange", "Hurry", "OutName", "BossIcon", "bt_die", "bt_call", "bt_bbing",
                               "bt_quarter", "bt_half", "bt_allin",
                               // the item offers (a pop-up that lies on the table beside the player)
                               "MyCardChange", "MyCardChoiceBT", "Choice6thUI",
                               // the coach's line after a hand the player played
                               "CoachLine"};
// Drawn over the table on purpose, or not read: pop-ups and the banner, the background, the card
// places, the chips.
const char* const kIgnored[] = {"Popups", "Background", "CardPlace", "TotalCoin", "Coin"};

bool startsWith(const std::string& s, std::string_view p) { return s.rfind(p, 0) == 0; }

// The cards offered by an open card choice, named "Offer" instead of "Card": they must keep clear
// of the cards on the table.
std::set<const Node*> offeredCards;

std::optional<std::string> pieceOf(Node* n) {
    std::string inner;  // the child of a seat display the node belongs to
    for (Node* p = n; p; p = p->parent()) {
        const std::string& name = p->name();
        for (const char* ig : kIgnored)
            if (startsWith(name, ig)) return std::nullopt;
        // A seat's action mark and its bet below it are one piece.
        if (startsWith(name, "BetIcon") || startsWith(name, "BetMoney"))
            return "Bet" + name.substr(startsWith(name, "BetIcon") ? 7 : 8);
        for (const char* piece : kPieces)
            if (startsWith(name, piece)) return name;
        if (startsWith(name, "PlayerUI")) {
            // The glow of the seat whose turn it is lies under the seat and may reach under its
            // neighbours; it covers nothing a player reads.
            if (inner == "turn") return std::nullopt;
            const bool plate = inner == "plate" || inner == "name" || inner == "money";
            return name + (plate ? "/plate" : "/avatar");
        }
        if (startsWith(name, "Card") && p->getComponent<TableCard>()) {
            if (auto* mover = p->getComponent<CMovingObject>(); mover && mover->isMoving()) return std::nullopt;
            if (p->getComponent<TableCard>()->turn.active()) return std::nullopt;
            if (offeredCards.count(p)) return "Offer" + name.substr(4);
            return name;
        }
        inner = name;
    }
    return std::nullopt;
}

// Pairs the layout means to overlap.
bool allowed(const std::string& a, const std::string& b) {
    auto is = [](const std::string& s, std::string_view p) { return startsWith(s, p); };
    if (is(a, "Card") && is(b, "Card")) return true;  // the deck, a seat's pocket cards, the open cards
    // The offered cards lie side by side in their frame.
    auto offer = [&](const std::string& s) { return is(s, "Offer") || is(s, "Choice6thUI"); };
    if (offer(a) && offer(b)) return true;
    // The result amount lies over the pot it was paid from.
    if ((is(a, "ResultMoney") && is(b, "PotBox")) || (is(b, "ResultMoney") && is(a, "PotBox"))) return true;
    // A seat's plate hangs from its avatar's frame.
    if (is(a, "PlayerUI") && is(b, "PlayerUI") && a.substr(0, 9) == b.substr(0, 9)) return true;
    // The all-in mark is stamped on the lower edge of the seat's own avatar. The winner's badge and
    // amount keep clear of both, so the face and the mark stay readable.
    auto avatarOf = [&](const std::string& s, char seat) {
        return is(s, "PlayerUI") && s.size() > 9 && s[8] == seat && s.substr(10) == "avatar";
    };
    if (is(a, "AllIn") && avatarOf(b, a.back())) return true;
    if (is(b, "AllIn") && avatarOf(a, b.back())) return true;
    return false;
}

// What the text's letters cover inside its object, in local units (y up).
Rect inkRect(const TextBase& t) {
    const Node& n = t.node();
    const Vec2 m = t.measured;
    if (!n.hasSize()) return t.localRect();
    const float bw = n.size().x, bh = n.size().y;
    const float x = t.hAlign == HAlign::Left ? -bw / 2 : t.hAlign == HAlign::Right ? bw / 2 - m.x : -m.x / 2;
    const float y = t.vAlign == VAlign::Top ? bh / 2 - m.y : t.vAlign == VAlign::Bottom ? -bh / 2 : -m.y / 2;
    return {x, y, m.x, m.y};
}

struct Picture {
    Box screen;  // the camera's viewport
    std::vector<Element> elements;
};

Picture measure(Engine& e, Renderer& r, std::uint64_t frame) {
    const auto& items = e.drawList();
    Camera* cam = e.mainCamera();
    r.drawFrame(items, cam, frame);  // the texts learn their size
    const int w = r.width(), h = r.height();
    const auto vp = cam->viewportPixels(w, h);
    Picture pic{{float(vp.x), float(vp.y), float(vp.x + vp.w), float(vp.y + vp.h)}, {}};
    const Affine toScreen = cam->worldToScreen(w, h);
    for (const DrawItem& item : items) {
        Graphic* g = item.graphic;
        if (!g || (g->color() * item.tint).a < 0.05f) continue;
        auto piece = pieceOf(item.node);
        if (!piece) continue;
        Rect local;
        if (auto* t = dynamic_cast<TextBase*>(g)) {
            if (t->plainText().empty()) continue;
            local = inkRect(*t);
        } else {
            local = g->localRect();
        }
        if (local.w <= 0 || local.h <= 0) continue;
        const Affine m = toScreen * item.world;
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (Vec2 c : {Vec2{local.x, local.y}, Vec2{local.x + local.w, local.y}, Vec2{local.x, local.y + local.h},
                       Vec2{local.x + local.w, local.y + local.h}}) {
            const Vec2 s = m.apply(c);
            b = {std::min(b.x0, s.x), std::min(b.y0, s.y), std::max(b.x1, s.x), std::max(b.y1, s.y)};
        }
        // A card put away off the top of the table is out of the picture on purpose.
        const bool outside = b.x1 <= pic.screen.x0 || b.x0 >= pic.screen.x1 || b.y1 <= pic.screen.y0 ||
                             b.y0 >= pic.screen.y1;
        if (outside && startsWith(*piece, "Card")) continue;
        pic.elements.push_back({*piece, b});  // each part on its own: a piece's parts may leave gaps
    }
    return pic;
}

enum class Moment { NONE, DEAL, TURN, OFFER, CHOICE, HIDDEN_CHANGE, HURRY, OPENED, RESULT };
const char* toString(Moment m) {
    switch (m) {
        case Moment::DEAL: return "deal";
        case Moment::TURN: return "turn";
        case Moment::OFFER: return "item offer";
        case Moment::CHOICE: return "card choice";
        case Moment::HIDDEN_CHANGE: return "hidden change";
        case Moment::HURRY: return "hurry";
        case Moment::OPENED: return "opened cards";
        case Moment::RESULT: return "result";
        default: return "-";
    }
}

bool shown(const Node* n) { return n && n->activeInHierarchy(); }

Moment momentOf(GameManager& gm) {
    using PS = GameManager::POKER_STATUS;
    if (gm.waitingForNext() || gm.poker_state == PS::POKER_RESULT) return Moment::RESULT;
    if (gm.poker_state == PS::CARD_6TH_CHOICE && !gm.choiceCards.empty()) return Moment::CHOICE;
    if (gm.ui_Poker && shown(gm.ui_Poker->hurryObj)) return Moment::HURRY;
    if (gm.ui_Poker && shown(gm.ui_Poker->hidenChangeObj)) return Moment::HIDDEN_CHANGE;
    if (gm.itemUseOpenNow() && gm.waitingForHumanBet()) return Moment::OFFER;
    if (gm.waitingForHumanBet()) return Moment::TURN;
    if (gm.poker_state == GameManager::POKER_STATUS::CARD_DISTRIBUTE) return Moment::DEAL;
    if (gm.ui_Poker)
        for (int s = 1; s < 7; ++s)
            if (gm.ui_Poker->jokBoObj[s] && gm.ui_Poker->jokBoObj[s]->activeInHierarchy()) return Moment::OPENED;
    return Moment::NONE;
}

struct Shape {
    int w, h;
};
struct LayoutCase {
    int room;
    const char* lang;
    Shape shape;
    ItemPolicy items = ItemPolicy::RANDOM;
    int textScale = 100;  // the player's text size in percent
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << "room " << c.room << ", " << c.lang << ", " << c.shape.w << "x" << c.shape.h << ", text " << c.textScale
        << " %";
}

std::string caseName(const ::testing::TestParamInfo<LayoutCase>& info) {
    const auto& c = info.param;
    return "room" + std::to_string(c.room) + "_" + c.lang + "_" + std::to_string(c.shape.w) + "x" +
           std::to_string(c.shape.h) + (c.textScale == 100 ? "" : "_text" + std::to_string(c.textScale));
}

// The text size is the player's for the whole game: each case sets it and puts it back.
struct TextScaleFor {
    explicit TextScaleFor(int percent) { TextBase::setScale(static_cast<float>(percent) / 100.0f); }
    ~TextScaleFor() { TextBase::setScale(1.0f); }
};

class TableOnScreen : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TableOnScreen, NothingAPlayerReadsOverlapsOrLeavesThePicture) {
    const LayoutCase& c = GetParam();
    const TextScaleFor textScale(c.textScale);
    Visit v;
    v.room = c.room;
    v.lang = c.lang;
    v.width = c.shape.w;
    v.height = c.shape.h;
    v.hands = 6;
    v.policy = AutoplayPolicy::AI;
    v.items = c.items;
    v.seed = 3;
    v.money = c.room == 6 ? "100000000000000000" : c.room == 5 ? "10000000000000" : "500000000000";
    TableVisit visit(v);
    visit.test().load("PlayScene");
    Engine& e = visit.engine();
    GameManager* gm = GameManager::current();
    ASSERT_NE(gm, nullptr);
    auto r = Renderer::offscreen(c.shape.w, c.shape.h, {e.options().fontPath, e.options().boldFontPath});
    ASSERT_NE(r, nullptr);
    // Margin: a couple of reference pixels on this screen.
    const float scale = std::min(c.shape.w / 1920.0f, c.shape.h / 1080.0f);
    const float margin = 3 * scale;

    std::set<std::string> reported;  // each fault once
    std::set<Moment> seen;
    bool stamped = false;
    const char* pngDir = std::getenv("VELMORA_LAYOUT_PNG");
    Moment last = Moment::NONE;
    int sinceCheck = 0;
    std::uint64_t frame = 0;
    bool left = false;  // the player's money took the player out of the room
    while (!e.quitting() && e.time() < 3000) {
        e.step();
        if (GameManager::current() != gm) {
            left = true;
            break;
        }
        const Moment now = momentOf(*gm);
        if (now == Moment::NONE) {
            last = now;
            continue;
        }
        // At every change of moment, and twice a second while it lasts.
        if (now == last && ++sinceCheck < 30) continue;
        sinceCheck = 0;
        const bool fresh = now != last;
        last = now;
        seen.insert(now);
        if (now == Moment::RESULT && !stamped && gm->ui_Poker) {
            // Every seated seat all in and winning: each seat's badges side by side.
            stamped = true;
            for (int s = 0; s < PokerInfo::PLAYER_COUNT; ++s) {
                if (!gm->pokerManager->playerExist(s)) continue;
                gm->ui_Poker->visibleAllIn(s, true);
                gm->ui_Poker->visibleJokBo(s, false);  // a winner's own hand name goes
                gm->ui_Poker->visibleResultUI(s, Money::parse("123456789012345").value());
            }
            e.runFor(1.2);  // the amounts have counted up
        }
        offeredCards.clear();
        for (CardPicture* c : gm->choiceCards)
            if (Node* n = gm->cardNode(c)) offeredCards.insert(n);
        const Picture pic = measure(e, *r, ++frame);
        if (pngDir && fresh) {
            const std::string file = std::string(pngDir) + "/" + caseName(::testing::TestParamInfo<LayoutCase>(c, 0)) +
                                     "_" + std::to_string(frame) + "_" + toString(now) + ".png";
            r->savePng(file);
        }
        if (const char* dump = std::getenv("VELMORA_DUMP_LAYOUT"); dump && std::string(dump) == toString(now)) {
            for (const auto& el : pic.elements)
                std::printf("%s %s\n", el.name.c_str(),
                            [&] {
                                std::ostringstream o;
                                o << el.box;
                                return o.str();
                            }()
                                .c_str());
            std::printf("----\n");
        }
        for (std::size_t i = 0; i < pic.elements.size(); ++i) {
            const Element& a = pic.elements[i];
            const Box& s = pic.screen;
            if (a.box.x0 < s.x0 - margin || a.box.y0 < s.y0 - margin || a.box.x1 > s.x1 + margin ||
                a.box.y1 > s.y1 + margin) {
                std::ostringstream key;
                key << a.name << " leaves";
                if (reported.insert(key.str()).second)
                    ADD_FAILURE() << toString(now) << ": " << a.name << " " << a.box << " leaves the picture " << s;
            }
            for (std::size_t j = i + 1; j < pic.elements.size(); ++j) {
                const Element& b = pic.elements[j];
                if (a.name == b.name || allowed(a.name, b.name) || !a.box.overlaps(b.box, margin)) continue;
                const std::string key = a.name + "|" + b.name;
                if (reported.insert(key).second)
                    ADD_FAILURE() << toString(now) << ": " << a.name << " " << a.box << " overlaps " << b.name << " "
                                  << b.box;
            }
        }
    }
    EXPECT_TRUE(e.quitting() || left) << "the visit should end after its hands";
    for (Moment m : {Moment::DEAL, Moment::TURN, Moment::OFFER, Moment::CHOICE, Moment::HIDDEN_CHANGE, Moment::OPENED,
                     Moment::RESULT})
        EXPECT_TRUE(seen.count(m)) << "the visit should reach the " << toString(m);
}

constexpr Shape kWide{1920, 1080}, kTaller{1440, 1080}, kWider{2560, 1080};

// Each room and shape at every text size the options offer.
std::vector<LayoutCase> layoutCases() {
    const LayoutCase rooms[] = {{5, "ko", kWide}, {5, "en", kWide},   {6, "ko", kWide},
                                {2, "en", kWide}, {5, "ko", kTaller}, {6, "en", kWider}};
    std::vector<LayoutCase> cases;
    for (int scale : GameData::SetUp::TEXT_SCALES)
        for (LayoutCase c : rooms) {
            c.textScale = scale;
            cases.push_back(c);
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Rooms, TableOnScreen, ::testing::ValuesIn(layoutCases()), caseName);

}  // namespace
}  // namespace velmora::testing_table
