#pragma once
// A computer seat's reason in words and as data: the plain sentence the table shows in a seat's
// bubble ("pair of kings, called: 70 % call in this row, rolled 4 of 10") in Korean or English,
// and the fields the hand log and the tool write. The reason itself comes from the betting AI
// (ai::Reason); nothing here draws or decides.
#include <string>
#include <string_view>

#include "core/betting_ai.hpp"

namespace velmora::ai {

// Names used in the data form.
std::string_view pathName(Reason::Path path);  // "table", "no_row", "all_in_seat", "nothing_to_answer", "none"
std::string_view drawName(Reason::Draw draw);  // "none", "three", "strong"

// The hand as the seat saw it: "pair of kings" / "K 원페어"; before the community cards (or without
// a class) the pocket level: "pocket level 7 of 9" / "포켓 레벨 7".
std::string reasonHandText(const Reason& why, bool korean);
// The whole sentence: the hand, the decision, and how the row and the draws gave it. Empty for a
// reason of path NONE.
std::string reasonText(const Reason& why, bool korean);

// The reason as a JSON object (any nlohmann-like type): what the hand log's action events and the
// tool print. The row fields are present only for a decision drawn from a table.
template <class Json>
Json reasonJson(const Reason& why) {
    Json j = Json::object();
    j["path"] = std::string(pathName(why.path));
    j["table"] = why.answer ? "answer" : "first_bet";
    j["stage"] = why.stage;
    j["level"] = why.level;
    j["hand"] = std::string(toString(why.jokbo));
    j["rank"] = why.rank;
    j["draw"] = std::string(drawName(why.draw));
    if (why.path == Reason::Path::TABLE) {
        j["row"] = why.row;
        j["picked"] = std::string(toString(why.picked));
        j["weight"] = why.pickWeight;
        j["of"] = why.total;
        j["roll"] = why.roll;
        j["bluff"] = why.bluffed;
        j["all_in_fold"] = why.foldedToAllIn;
    }
    j["kind"] = std::string(toString(why.kind));
    return j;
}

}  // namespace velmora::ai
