#pragma once
// A saved record's description, and the one repair step every stored record is read through.
//
// A record is a JsonRecord (record_json.hpp) with a RecordSchema beside it: the key it is stored
// under, its defaults, and the rules its fields must keep (ranges, money texts, counts that cannot be
// negative). readStoredRecord() reads a stored text against the schema:
//
//   - a text that is not a JSON object (or is nested too deeply to read) gives the defaults;
//   - a field that is missing takes its default;
//   - a field of the wrong JSON type, or outside its range, takes its default, or the fallback its
//     rule names (negative money and counts read as 0);
//   - each repair adds one reason, "voice 300 cannot be read", in field order, then rule order.
//
// A record that needed repair must not overwrite its stored text: keepAsideAndWrite() keeps the text
// under "KEY.set_aside TIME" and writes the repaired record in the same transaction.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "data/record_json.hpp"
#include "data/tables/game_clock.hpp"
#include "engine/store/key_value_store.hpp"

namespace velmora {

// Between the record's key and the time in the key a damaged stored text is kept under.
inline constexpr const char* SET_ASIDE_KEY_MARK = ".set_aside ";

// What the defaults and the ranges of a record may depend on: the local clock at load time.
struct RepairClock {
    std::string today;            // "yyMMdd"
    std::string now;              // "yyyy-MM-dd HH:mm:ss"
    std::optional<LocalTime> at;  // `now` read as a time; none when the clock's text cannot be read

    static RepairClock of(std::string today, std::string now);
    // The latest moment a cool-down of `seconds` set now could end at; none without a clock.
    std::optional<LocalTime> latest(std::int64_t seconds) const;
};

using RepairReasons = std::vector<std::string>;

// One rule over one field. `prepare` (may be null) adjusts the stored JSON before the fields are read;
// `check` runs after, and repairs the field with a reason when it breaks the rule.
template <class R>
struct FieldRule {
    const char* field;
    void (*prepare)(ordered_json& stored, const char* field);
    void (*check)(const FieldRule& rule, const ordered_json& stored, R& record, const R& defaults,
                  const RepairClock& clock, RepairReasons& reasons);
    bool (*inRange)(const R& record, const RepairClock& clock);
};

template <class R>
struct RecordSchema {
    const char* key;
    R (*defaults)(const RepairClock& clock);
    std::span<const FieldRule<R>> rules;
};

namespace saved_record_detail {

template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
    using type = C;
};
template <auto Member>
using RecordOf = typename MemberOf<decltype(Member)>::type;

// A stored value quoted in a reason: short, on one line.
std::string quoted(const ordered_json& value);
// Money saved as a JSON number is taken as its digits; fractions and inexact numbers stay as they are.
void moneyNumberAsDigits(ordered_json& stored, const char* field);
// Text that is not a decimal integer of at most Money::MAX_TEXT_LENGTH characters gets `fallback`,
// a negative amount "0"; an empty text passes when `emptyMeansZero`.
void checkMoney(std::string& money, const char* field, const std::string& fallback, bool emptyMeansZero,
                RepairReasons& reasons);

}  // namespace saved_record_detail

// A field that was stored but breaks `inRange` takes its default.
template <auto Member, class R = saved_record_detail::RecordOf<Member>>
constexpr FieldRule<R> inRangeRule(const char* field,
                                   std::type_identity_t<bool (*)(const R&, const RepairClock&)> inRange) {
    return {field, nullptr,
            [](const FieldRule<R>& rule, const ordered_json& stored, R& record, const R& defaults,
               const RepairClock& clock, RepairReasons& reasons) {
                if (!stored.contains(rule.field) || rule.inRange(record, clock)) return;
                reasons.push_back(std::string(rule.field) + " " + saved_record_detail::quoted(stored[rule.field]) +
                                  " is out of range");
                record.*Member = defaults.*Member;
            },
            inRange};
}

enum class MoneyField { Required, EmptyMeansZero };

// A money text of any size. Saved as a JSON number it reads as its digits; a required field that
// is missing is damage (the default is then a guess); text that is not a decimal integer takes the
// default, a negative amount 0.
template <auto Member, class R = saved_record_detail::RecordOf<Member>>
constexpr FieldRule<R> moneyRule(const char* field, MoneyField kind) {
    constexpr auto required = [](const FieldRule<R>& rule, const ordered_json& stored, R& record, const R& defaults,
                                 const RepairClock&, RepairReasons& reasons) {
        if (!stored.contains(rule.field)) reasons.push_back(std::string(rule.field) + " is missing");
        saved_record_detail::checkMoney(record.*Member, rule.field, defaults.*Member, false, reasons);
    };
    constexpr auto optional = [](const FieldRule<R>& rule, const ordered_json&, R& record, const R& defaults,
                                 const RepairClock&, RepairReasons& reasons) {
        saved_record_detail::checkMoney(record.*Member, rule.field, defaults.*Member, true, reasons);
    };
    return {field, &saved_record_detail::moneyNumberAsDigits, kind == MoneyField::Required ? +required : +optional,
            nullptr};
}

// A count that reads as 0 when negative.
template <auto Member, class R = saved_record_detail::RecordOf<Member>>
constexpr FieldRule<R> notNegativeRule(const char* field) {
    return {field, nullptr,
            [](const FieldRule<R>& rule, const ordered_json&, R& record, const R&, const RepairClock&,
               RepairReasons& reasons) {
                if (record.*Member >= 0) return;
                reasons.push_back(std::string(rule.field) + " " + std::to_string(record.*Member) + " is negative");
                record.*Member = 0;
            },
            nullptr};
}

// Reads the object `stored` into `out` against the schema; returns the reasons, one per repair (none
// when the record was read as stored).
template <class R>
RepairReasons repairRecord(const RecordSchema<R>& schema, ordered_json stored, R& out, const RepairClock& clock) {
    RepairReasons reasons;
    for (const FieldRule<R>& rule : schema.rules)
        if (rule.prepare) rule.prepare(stored, rule.field);
    const R defaults = schema.defaults(clock);
    fromJsonValue(stored, out);
    std::apply(
        [&](const auto&... f) {
            (([&] {
                 auto it = stored.find(f.name);
                 if (it == stored.end()) {
                     out.*(f.member) = defaults.*(f.member);
                 } else if (toJson(out.*(f.member)) != *it) {
                     reasons.push_back(std::string(f.name) + " " + saved_record_detail::quoted(*it) +
                                       " cannot be read");
                     out.*(f.member) = defaults.*(f.member);
                 }
             }()),
             ...);
        },
        R::jsonFields());
    for (const FieldRule<R>& rule : schema.rules) rule.check(rule, stored, out, defaults, clock, reasons);
    return reasons;
}

std::string joinReasons(const RepairReasons& reasons);
// Why `text` is no record at all ("" when it is a JSON object, which is then in `parsed`).
std::string unreadableRecordReason(std::string_view text, ordered_json& parsed);

struct StoredRecordRead {
    bool object = false;  // the text was a JSON object (else the record took its defaults)
    std::string reason;   // why it could not be read as stored, one line; "" when it was
};

// Reads a stored text into `out` through the repair step.
template <class R>
StoredRecordRead readStoredRecord(const RecordSchema<R>& schema, std::string_view text, R& out,
                                  const RepairClock& clock) {
    ordered_json parsed;
    if (std::string reason = unreadableRecordReason(text, parsed); !reason.empty()) {
        out = schema.defaults(clock);
        return {false, std::move(reason)};
    }
    return {true, joinReasons(repairRecord(schema, std::move(parsed), out, clock))};
}

// Keeps `text` under the first free key "KEY.set_aside NOW" (then " #2", " #3", ...) and writes
// `repaired` under `key`, in one transaction. Returns the key the text is kept under, or the failure.
struct KeptAside {
    StoreStatus status;
    std::string keptAs;
};
KeptAside keepAsideAndWrite(KeyValueStore& store, std::string_view key, const std::string& text,
                            const std::string& repaired, const std::string& now);

}  // namespace velmora
