// Gallery: every generated picture on one screen, so the game's art can be looked at in a single
// screenshot (velmora --scene Gallery). The layout holds the fixed pieces (background, panel, seats,
// banner, badges); this controller fills the rows that repeat: both card designs, the chips, the
// portraits with their flags, the flags, the buttons in every state, the icons and the room tiles.
#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "engine/registry.hpp"

#include <string>
#include <vector>

namespace velmora {
namespace {

// Adds a child node named after its sprite and returns its Image, so that a caller can adjust it
// further, as fillButtons does. Names are not unique among the children: "coin_blue_100" appears
// once in the chip row and seven times in the pile.
Image& picture(Node& parent, const std::string& sprite, Vec2 pos, Vec2 size) {
    Node& n = parent.createChild(sprite);
    n.setLocalPosition({pos.x, pos.y, 0});
    n.setSize(size);
    auto& img = n.addComponent<Image>();
    img.setSprite(sprite);
    img.setRaycastTarget(false);
    return img;
}

// Adds a bold text as a child of parent. Each one is named "caption", so a single label cannot be
// told apart by its node name.
UIText& caption(Node& parent, const std::string& text, Vec2 pos, float size, Color color) {
    Node& n = parent.createChild("caption");
    n.setLocalPosition({pos.x, pos.y, 0});
    auto& t = n.addComponent<UIText>();
    t.setText(text);
    t.fontSize = size;
    t.bold = true;
    t.setColor(color);
    return t;
}

// awake looks up the layout's container nodes and start fills each one found, so a layout without
// one of them just lacks that group. The fill functions are static and keep no state; after start
// only the spinner changes.
class GalleryScene : public Component {
public:
    void awake() override {
        cards_ = find("Cards");
        chips_ = find("Chips");
        faces_ = find("Faces");
        buttons_ = find("Buttons");
        icons_ = find("Icons");
        rooms_ = find("Rooms");
        spinner_ = find("spinner");
    }

    void start() override {
        if (cards_) fillCards(*cards_);
        if (chips_) fillChips(*chips_);
        if (faces_) fillFaces(*faces_);
        if (buttons_) fillButtons(*buttons_);
        if (icons_) fillIcons(*icons_);
        if (rooms_) fillRooms(*rooms_);
    }

    void update(float dt) override {
        // the spinner turns in twelve steps a second, as the loading overlay shows it
        spin_ += dt;
        // Each step is 30 degrees, so twelve make a full turn. The counter restarts from 0 instead
        // of keeping the remainder, so a frame turns the spinner by one step at most, even after a
        // long pause.
        if (spinner_ && spin_ >= 1.0f / 12) {
            spin_ = 0;
            Vec3 r = spinner_->localRotation();
            spinner_->setLocalRotation({r.x, r.y, r.z - 30});
        }
        if (engine().input().backPressed()) engine().quit();
    }

private:
    static void fillCards(Node& at) {
        const char* suits[] = {"s", "h", "d", "c"};
        const char* designs[] = {"cards_classic", "cards_simple"};
        // Thirteen cards 58 apart span 696, so the first design runs from -908 to -212 and the
        // second from -148 to 548.
        const float left[] = {-908, -148};
        for (int d = 0; d < 2; ++d) {
            for (int row = 0; row < 4; ++row) {
                for (int n = 1; n <= 13; ++n) {
                    // The sprite name has the form design:suit_number, for example
                    // "cards_classic:s_1". The rows go down by 82 from 420, ending at 174.
                    std::string name = std::string(designs[d]) + ":" + suits[row] + "_" + std::to_string(n);
                    picture(at, name, {left[d] + (n - 1) * 58.0f, 420.0f - row * 82.0f}, {54, 76});
                }
            }
            // The card backs stand to the right of both blocks, at x 680 and 810.
            picture(at, std::string(designs[d]) + ":card_back", {680.0f + d * 130.0f, 330}, {100, 140});
        }
    }

    static void fillChips(Node& at) {
        const char* colours[] = {"red", "blue", "black", "purple"};
        const char* values[] = {"1k", "100", "10", "1"};
        // i runs on across both loops, so the sixteen chips form one row grouped by colour, from x
        // -908 to -38.
        int i = 0;
        for (const char* c : colours) {
            for (const char* v : values) {
                picture(at, std::string("coin_") + c + "_" + v, {-908.0f + i * 58.0f, 92}, {54, 45});
                ++i;
            }
        }
        // a pot pile: each chip 0.1 units above the one below, as the table stacks them
        for (int k = 0; k < 7; ++k) picture(at, "coin_blue_100", {20, 70.0f + k * 7.5f}, {54, 45});
        // A second, shorter pile beside the first, with its top chip at 92.5 where the pile of
        // seven reaches 115.
        for (int k = 0; k < 4; ++k) picture(at, "coin_red_1k", {84, 70.0f + k * 7.5f}, {54, 45});
    }

    static void fillFaces(Node& at) {
        const char* flags[] = {"us", "jp", "mx", "ca", "br", "sg", "cn", "gb", "nz", "de"};
        for (int i = 0; i < 12; ++i) {
            const float x = -908.0f + i * 110.0f, y = -30;
            // The first ten portraits are face_0 to face_9, each with the flag of the same index.
            // The last two are player_face_0 and player_face_1; flags has only ten entries, so the
            // i < 10 test below also keeps the index inside the array.
            std::string face = i < 10 ? "face_" + std::to_string(i) : "player_face_" + std::to_string(i - 10);
            picture(at, face, {x, y}, {100, 100});
            picture(at, i < 10 ? flags[i] : "kr", {x + 36, y + 38}, {42, 28});
        }
        const char* all[] = {"us", "jp", "mx", "ca", "br", "sg", "cn", "gb", "nz", "de", "kr"};
        // The count is written out, so a flag added to the list needs the 11 raised as well.
        for (int i = 0; i < 11; ++i) picture(at, all[i], {-908.0f + i * 74.0f, -118}, {60, 40});
    }

    static void fillButtons(Node& at) {
        struct Kind {
            const char* colour;
            const char* label;
        };
        // the betting buttons' colours with the action each one carries at the table
        const Kind kinds[] = {{"blue", "콜"},   {"green", "삥"}, {"purple", "쿼터"},
                              {"gold", "하프"}, {"red", "올인"}, {"gray", "다이"}};
        const char* states[] = {"normal", "pressed", "disabled"};
        // labels runs parallel to states: index s picks both the button picture and its text
        // colour, so the two arrays must keep the same order.
        const Color labels[] = {Color{1, 1, 1, 1}, Color{0.85f, 0.85f, 0.85f, 1}, Color{0, 0.588f, 0.78f, 1}};
        for (int k = 0; k < 6; ++k) {
            for (int s = 0; s < 3; ++s) {
                // One column for each colour and one row for each state: the disabled gray button
                // (k 5, s 2) lands at 420, -314.
                Vec2 pos{-380.0f + k * 160.0f, -190.0f - s * 62.0f};
                Image& img = picture(at, std::string("btn_") + kinds[k].colour + "_" + states[s], pos, {150, 56});
                img.type = Image::Type::Sliced;
                // The label of the pressed state sits 2 below the button's position and the others
                // 2 above, so it drops by 4 when pressed. It is a sibling of the button picture,
                // not its child, and so needs the full position.
                caption(at, kinds[k].label, {pos.x, pos.y + (s == 1 ? -2.0f : 2.0f)}, 26, labels[s]);
            }
        }
    }

    static void fillIcons(Node& at) {
        const char* icons[] = {
            "item",    "card_change", "hidden_change", "coffer",   "luckybox",   "gift",     "ranking",    "options",
            "store",   "exit",        "power",         "sound_on", "sound_off",  "voice",    "speed",      "ad",
            "coin",    "money",       "share",         "backup",   "lock",       "star",     "star_empty", "check",
            "close",   "backspace",   "deposit",       "withdraw", "info",       "rating",   "more_games", "recommend",
            "profile", "crown",       "next",          "clock",    "play_limit", "arrow_up", "arrow_down"};
        int i = 0;
        for (const char* id : icons) {
            // Twenty icons to a row: icon 19 ends the first at x 494, and icon 20 starts the
            // second at x -380, 48 lower.
            picture(at, std::string("icon_") + id, {-380.0f + (i % 20) * 46.0f, -390.0f - (i / 20) * 48.0f}, {42, 42});
            ++i;
        }
    }

    static void fillRooms(Node& at) {
        for (int r = 0; r < 7; ++r) picture(at, "room_" + std::to_string(r), {-380.0f + r * 72.0f, -494}, {64, 78});
        // Uses the place and size of room_6, the last tile (x 52), so the lock and that tile share
        // one spot.
        picture(at, "room_lock", {-380.0f + 6 * 72.0f, -494}, {64, 78});
    }

    Node* cards_ = nullptr;
    Node* chips_ = nullptr;
    Node* faces_ = nullptr;
    Node* buttons_ = nullptr;
    Node* icons_ = nullptr;
    Node* rooms_ = nullptr;
    Node* spinner_ = nullptr;
    float spin_ = 0;
};

// The class is in an unnamed namespace and nothing else here refers to it, so this object is what
// makes the scene reachable, under the name "Gallery".
RegisterScene<GalleryScene> registerGallery{"Gallery"};

}  // namespace
}  // namespace velmora
