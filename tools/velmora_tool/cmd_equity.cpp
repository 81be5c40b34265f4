// velmora-tool equity < situation.json
//
// Each known hand's share of the pot once the board is complete. The situation is one JSON object:
//
//   {"hands": [["As", "Ah"], ["Ks", "Kh"]], "board": ["2c", "7d", "9h"], "opponents": 2,
//    "samples": 100000, "seed": 1}
//
// "hands" the known hands (two cards each, written as `eval` takes them), "board" 0 to 5 community
// cards, "opponents" how many more hands nobody knows (default 0), "samples" the sample count when
// the answer is sampled (default 100000), "seed" the sampling's generator (default 1). Output:
//
//   {"equity": [0.81, 0.19], "exact": true, "samples": 0}
//
// with, for a sampled answer, the sample count and "interval": a 95 % interval [low, high] per
// hand. The answer is exact when counting every remaining deal takes well under a second.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <iterator>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "card_text.hpp"
#include "command.hpp"
#include "core/equity.hpp"
#include "core/json_read.hpp"

namespace velmora::tool {
namespace {

using json = nlohmann::json;

[[noreturn]] void bad(const std::string& what) { throw UsageError{"equity: " + what}; }

Card card(const json& v, const std::string& where) {
    if (!v.is_string()) bad(where + ": a card must be text such as \"As\" or \"10h\"");
    const auto c = parseCard(v.get<std::string>());
    if (!c)
        bad(where + ": not a card: '" + oneLine(v.get<std::string>(), 40) +
            "' (rank A 2-10 J Q K or T, then suit c h d s)");
    return *c;
}

std::int64_t integer(const json& v, const std::string& field, std::int64_t lo, std::int64_t hi) {
    if (!v.is_number_integer()) bad(field + " must be a whole number");
    const bool negative = v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() < 0;
    if (negative || (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)))
        bad(field + " must lie between " + std::to_string(lo) + " and " + std::to_string(hi));
    const auto x = v.get<std::int64_t>();
    if (x < lo || x > hi) bad(field + " must lie between " + std::to_string(lo) + " and " + std::to_string(hi));
    return x;
}

double rounded(double x) { return std::round(x * 1e6) / 1e6; }

}  // namespace

std::string equityResult(const std::string& text, std::int64_t mostSamples, std::int64_t exactLimit) {
    // Nesting is refused before parsing: a value nested deeply enough overflows the parser's stack.
    if (jsonTooDeep(text, 16)) bad("the situation is nested too deeply");
    json in;
    try {
        in = json::parse(text);
    } catch (const json::exception& e) {
        bad(std::string("the situation is not JSON: ") + oneLine(e.what()));
    }
    if (!in.is_object()) bad("the situation must be a JSON object");
    const std::set<std::string> allowed{"hands", "board", "opponents", "samples", "seed"};
    for (auto it = in.begin(); it != in.end(); ++it)
        if (!allowed.count(it.key())) bad("unknown field '" + oneLine(it.key(), 40) + "'");

    EquityQuery q;
    if (!in.contains("hands") || !in["hands"].is_array() || in["hands"].empty())
        bad("hands must be a list of known hands, each two cards: [[\"As\", \"Ah\"], ...]");
    for (std::size_t i = 0; i < in["hands"].size(); ++i) {
        const json& h = in["hands"][i];
        const std::string where = "hand " + std::to_string(i + 1);
        if (!h.is_array() || h.size() != 2) bad(where + " must be a list of two cards");
        q.hands.push_back({card(h[0], where), card(h[1], where)});
    }
    if (in.contains("board")) {
        if (!in["board"].is_array()) bad("board must be a list of cards");
        if (in["board"].size() > 5) bad("the board holds at most five cards");
        for (const json& c : in["board"]) q.board.push_back(card(c, "board"));
    }
    if (in.contains("opponents")) q.opponents = static_cast<int>(integer(in["opponents"], "opponents", 0, 51));
    if (in.contains("samples")) q.samples = integer(in["samples"], "samples", 1, EquityQuery::MOST_SAMPLES);
    if (in.contains("seed")) {
        if (!in["seed"].is_number_unsigned()) bad("seed must be a whole number, 0 or more");
        q.seed = in["seed"].get<std::uint64_t>();
    }
    if (auto problem = equityProblem(q)) bad(*problem);
    q.samples = std::min(q.samples > 0 ? q.samples : EquityQuery::DEFAULT_SAMPLES, mostSamples);
    q.exactLimit = exactLimit;

    const EquityAnswer a = computeEquity(q);
    nlohmann::ordered_json out;
    out["equity"] = nlohmann::ordered_json::array();
    for (double e : a.equity) out["equity"].push_back(rounded(e));
    out["exact"] = a.exact;
    out["samples"] = a.samples;
    if (!a.exact) {
        out["interval"] = nlohmann::ordered_json::array();
        for (const auto& i : a.interval) out["interval"].push_back({rounded(i[0]), rounded(i[1])});
    }
    return out.dump();
}

namespace {

int runEquity(const std::vector<std::string>& args) {
    if (!args.empty())
        bad("unknown argument '" + oneLine(args[0], 40) + "' (the situation is read from standard input)");
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::cout << equityResult(text) << '\n';
    return 0;
}

const RegisterCommand registerEquity("equity", "equity < situation.json   each known hand's share of the pot",
                                     runEquity);

}  // namespace
}  // namespace velmora::tool
