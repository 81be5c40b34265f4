/*
 * Turns the table's command-line arguments into a TableOptions in two phases. consumeTableOption
 * takes one option with its value per call and checks that value alone, so the options may come in
 * any order. validateTableOptions judges the combination and has to run after the last argument is
 * read. Both throw TableOptionError on bad input, while the policy parsers return an empty
 * optional and leave the message to their caller.
 */
#include "table/table_options.hpp"

#include <charconv>
#include <fmt/format.h>

namespace velmora {

namespace {

// The text must be a number from end to end, within lo to hi inclusive. from_chars skips no blanks
// and takes no plus sign, so " 5" and "+5" are refused.
template <class T>
T parseInt(std::string_view opt, std::string_view text, T lo, T hi) {
    T v{};
    const auto* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // p != end catches trailing characters: "3x" reads as 3 but stops before the x. A number too
    // large for T arrives as an error in ec, not as a wrapped value.
    if (text.empty() || ec != std::errc() || p != end || v < lo || v > hi)
        throw TableOptionError(fmt::format("{}: expected a whole number from {} to {}, got '{}'", opt, lo, hi, text));
    return v;
}

}  // namespace

std::optional<AutoplayPolicy> parseAutoplayPolicy(std::string_view text) {
    if (text == "call") return AutoplayPolicy::CALL;
    if (text == "ai") return AutoplayPolicy::AI;
    if (text == "random") return AutoplayPolicy::RANDOM;
    return std::nullopt;
}

std::optional<ItemPolicy> parseItemPolicy(std::string_view text) {
    if (text == "never") return ItemPolicy::NEVER;
    if (text == "always") return ItemPolicy::ALWAYS;
    if (text == "random") return ItemPolicy::RANDOM;
    return std::nullopt;
}

std::string_view autoplayPolicyName(AutoplayPolicy p) {
    switch (p) {
        case AutoplayPolicy::CALL: return "call";
        case AutoplayPolicy::AI: return "ai";
        case AutoplayPolicy::RANDOM: return "random";
        case AutoplayPolicy::NONE: break;
    }
    return "none";
}

int consumeTableOption(const std::vector<std::string_view>& args, std::size_t i, TableOptions& out) {
    if (i >= args.size()) return 0;
    const std::string_view opt = args[i];
    static constexpr std::string_view kOptions[] = {"--room",  "--vip", "--hands", "--autoplay",
                                                    "--speed", "--log", "--items"};
    bool known = false;
    for (auto k : kOptions) known = known || k == opt;
    // The name is tested before the value is looked for, so an unknown last argument returns 0
    // instead of throwing for a missing value.
    if (!known) return 0;
    if (i + 1 >= args.size()) throw TableOptionError(fmt::format("{}: missing value", opt));
    const std::string_view v = args[i + 1];
    if (opt == "--room") {
        // Each branch assigns only after its value has passed, so a throw leaves the field as it
        // was; a repeated option overwrites the earlier one.
        out.room = parseInt<int>(opt, v, 0, 6);
    } else if (opt == "--vip") {
        out.vip = parseInt<int>(opt, v, 0, 2);
    } else if (opt == "--hands") {
        out.hands = parseInt<long long>(opt, v, 1, 1'000'000'000LL);
    } else if (opt == "--autoplay") {
        auto p = parseAutoplayPolicy(v);
        if (!p) throw TableOptionError(fmt::format("--autoplay: expected call, ai or random, got '{}'", v));
        out.autoplay = *p;
    } else if (opt == "--speed") {
        out.speed = parseInt<int>(opt, v, 0, 2);
    } else if (opt == "--items") {
        auto p = parseItemPolicy(v);
        if (!p) throw TableOptionError(fmt::format("--items: expected never, always or random, got '{}'", v));
        out.items = *p;
    } else if (opt == "--log") {
        if (v.empty()) throw TableOptionError("--log: missing file name");
        out.logPath = std::string(v);
    }
    return 2;
}

void validateTableOptions(const TableOptions& o, bool unattended) {
    // o.vip tests presence, not value, so --vip 0 needs room 6 too; the -1 makes an absent room
    // fail the comparison.
    if (o.vip && o.room.value_or(-1) != 6) throw TableOptionError("--vip: only with --room 6");
    if ((o.hands || o.autoplay != AutoplayPolicy::NONE) && !o.room)
        throw TableOptionError("--hands and --autoplay need --room R");
    if (o.items != ItemPolicy::NEVER && o.autoplay == AutoplayPolicy::NONE)
        throw TableOptionError("--items: needs --autoplay call|ai|random");
    // A room is certain here: --room 2 --hands 10 passes the room check and is stopped for its
    // missing policy.
    if (o.hands && o.autoplay == AutoplayPolicy::NONE)
        throw TableOptionError("--hands: needs --autoplay call|ai|random");
    if (unattended && o.room) {
        // Nobody can touch the buttons of a headless table, and it would never end by itself.
        if (o.autoplay == AutoplayPolicy::NONE)
            throw TableOptionError("--headless --room: needs --autoplay call|ai|random");
        if (!o.hands) throw TableOptionError("--headless --room: needs --hands N");
    }
}

}  // namespace velmora
