#include "data/saved_record.hpp"

#include <cmath>

#include "core/money.hpp"

namespace velmora {

RepairClock RepairClock::of(std::string today, std::string now) {
    RepairClock c;
    c.at = LocalTime::parse(now);
    c.today = std::move(today);
    c.now = std::move(now);
    return c;
}

std::optional<LocalTime> RepairClock::latest(std::int64_t seconds) const {
    if (!at) return std::nullopt;
    return at->addSeconds(seconds);
}

namespace saved_record_detail {

std::string quoted(const ordered_json& value) {
    std::string text = value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    constexpr std::size_t kMost = 40;
    if (text.size() > kMost) text = text.substr(0, kMost) + "...";
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return text;
}

// Money saved as a JSON number (by hand, or by an older writer) reads like the text the game writes.
// Fractions and numbers too large to be exact stay as they are and are found unreadable.
void moneyNumberAsDigits(ordered_json& stored, const char* field) {
    auto it = stored.find(field);
    if (it == stored.end()) return;
    if (it->is_number_integer() || it->is_number_unsigned()) {
        *it = it->dump();
    } else if (it->is_number_float()) {
        const double v = it->get<double>();
        constexpr double kExact = 9007199254740992.0;  // 2^53: every integer below is exact in a double
        if (std::trunc(v) == v && std::fabs(v) < kExact) *it = std::to_string(static_cast<std::int64_t>(v));
    }
}

void checkMoney(std::string& money, const char* field, const std::string& fallback, bool emptyMeansZero,
                RepairReasons& reasons) {
    if (money.empty() && emptyMeansZero) return;
    const Money::Parsed p = Money::parseChecked(money);
    if (!p.money) {
        reasons.push_back(std::string(field) + " " + quoted(ordered_json(money)) + " is " + p.error);
        money = fallback;
    } else if (p.money->sign() < 0) {
        reasons.push_back(std::string(field) + " " + quoted(ordered_json(money)) + " is negative");
        money = "0";
    }
}

}  // namespace saved_record_detail

std::string joinReasons(const RepairReasons& reasons) {
    std::string joined;
    for (std::size_t k = 0; k < reasons.size(); ++k) joined += (k ? "; " : "") + reasons[k];
    return joined;
}

std::string unreadableRecordReason(std::string_view text, ordered_json& parsed) {
    JsonRead<ordered_json> read = readJsonChecked<ordered_json>(text);
    if (read.tooDeep) return "the record is nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
    if (!read.value.is_object()) return "the record is not a JSON object";
    parsed = std::move(read.value);
    return "";
}

KeptAside keepAsideAndWrite(KeyValueStore& store, std::string_view key, const std::string& text,
                            const std::string& repaired, const std::string& now) {
    const std::string base = std::string(key) + SET_ASIDE_KEY_MARK + now;
    std::string keptAs = base;
    // Damaged starts within one second, or at a time the clock has shown before (set back), must not
    // share a key: the first free number is taken, however many there are. The store holds finitely
    // many keys, so one is always free.
    for (std::uint64_t n = 2;; ++n) {
        StoreRead r = store.read(keptAs);
        if (r.failed()) return {StoreStatus::failure(r.error), ""};
        if (!r.found()) break;
        keptAs = base + " #" + std::to_string(n);
    }
    StoreStatus st = store.writeAll({{keptAs, text}, {std::string(key), repaired}});
    if (!st) return {st, ""};
    return {st, keptAs};
}

}  // namespace velmora
