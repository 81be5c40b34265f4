/*
 * Computes the lobby's decisions from the values passed in and leaves display and saving to the
 * caller. The pad functions turn an amount and a key into a new amount and what to show;
 * canConfirm then judges that amount and moveCoffer works out both balances. Nothing is kept
 * between calls, so the caller passes the previous amount or review state back in.
 */
#include "lobby/lobby_rules.hpp"

#include <cmath>
#include <cstdio>

#include "data/tables/loby_info.hpp"

namespace velmora::lobby_rules {

namespace {

// The pad works on the digits before the last five (the amount's units of 100,000).
constexpr std::size_t kUnitDigits = 5;
const std::string kUnitZeros(kUnitDigits, '0');

Money nonNegative(const Money& m) { return m < Money(0) ? Money(0) : m; }

// Caps the amount at what is available: 300000 typed with 250000 available becomes 250000. A
// negative balance counts as 0. Empty text returns first, so that it asks for an amount instead of
// being shown as one.
PadState clampAndShow(std::string amount, const Money& available) {
    PadState s{std::move(amount), PadState::Show::AMOUNT};
    if (s.amount.empty()) {
        s.show = PadState::Show::ENTER_AMOUNT;
        return s;
    }
    const Money avail = nonNegative(available);
    if (Money::parseOr(s.amount, Money(0)) > avail) s.amount = avail.str();
    if (s.amount == "0") s.show = PadState::Show::NOTHING_TO_MOVE;
    return s;
}

}  // namespace

PadState pressPadKey(const std::string& amount, PadKey key, int digit, const Money& available) {
    const std::size_t len = amount.size();
    switch (key) {
        case PadKey::DIGIT: {
            std::string next = amount;
            if (digit < 0 || digit > 9) return clampAndShow(next, available);
            // On "500000" the digit 3 goes in before the last five characters and gives "5300000".
            // An empty amount becomes "300000", and a 0 there changes nothing.
            if (len > kUnitDigits) {
                next.insert(len - kUnitDigits, 1, static_cast<char>('0' + digit));
            } else if (digit > 0) {
                // Also replaces a shorter amount set by the maximum key.
                next = std::string(1, static_cast<char>('0' + digit)) + kUnitZeros;
            }
            return clampAndShow(next, available);
        }
        case PadKey::DOUBLE_ZERO: {
            std::string next = amount;
            if (len > kUnitDigits) next.insert(len - kUnitDigits, "00");
            return clampAndShow(next, available);
        }
        case PadKey::BACKSPACE: {
            std::string next;
            // "5300000" loses its 3 and becomes "500000". With one digit left before the last
            // five, or with a shorter amount from the maximum key, the whole amount is cleared.
            if (len > kUnitDigits + 1) {
                next = amount;
                next.erase(len - kUnitDigits - 1, 1);
            }
            return PadState{next, next.empty() ? PadState::Show::ENTER_AMOUNT : PadState::Show::AMOUNT};
        }
        case PadKey::CLEAR: return PadState{};
        case PadKey::MAX: {
            std::string all = nonNegative(available).str();
            return PadState{all, all == "0" ? PadState::Show::NOTHING_TO_MOVE : PadState::Show::AMOUNT};
        }
    }
    return PadState{amount, PadState::Show::AMOUNT};
}

bool canConfirm(const std::string& amount, CofferSide side, const Money& available) {
    if (amount.size() >= kUnitDigits) return true;
    if (side != CofferSide::WITHDRAW || amount.empty()) return false;
    const auto a = Money::parse(amount);
    return a && *a > Money(0) && *a == available;
}

// The same moved value leaves one side and reaches the other, so the sum of both stays the same. A
// deposit of 500000 from a player holding 300000, with room in the coffer, moves 300000.
CofferMove moveCoffer(CofferSide side, const Money& amount, const Money& money, const Money& coffer) {
    const Money& giver = side == CofferSide::DEPOSIT ? money : coffer;
    Money moved = nonNegative(amount);
    const Money held = nonNegative(giver);
    if (moved > held) moved = held;
    // The receiving side takes no more than fits below the ceiling; the rest stays where it was.
    const Money& receiver = side == CofferSide::DEPOSIT ? coffer : money;
    const Money room = nonNegative(Money::ceiling() - receiver);
    if (moved > room) moved = room;
    if (side == CofferSide::DEPOSIT) return CofferMove{moved, money - moved, coffer + moved};
    return CofferMove{moved, money + moved, coffer - moved};
}

std::optional<Money> cofferMoney(std::string_view saved) {
    if (saved.empty()) return Money(0);
    auto m = Money::parse(saved);
    if (!m || *m < Money(0)) return std::nullopt;
    return m;
}

RefillOffer refillOffer(const Money& coffer, int lastRoom) {
    if (coffer >= Money(LobyInfo::ROOM_ENTER_MONEY[0])) return RefillOffer::COFFER_WITHDRAW;
    return lastRoom < LobyInfo::VIP_ROOM ? RefillOffer::REFILL_WITH_SOUND : RefillOffer::REFILL_QUIET;
}

int luckyMoneyIndex(const std::function<int(int)>& draw) {
    // With uniform draws, indexes 0 and 1 come up one time in five each, 2 to 5 one in twenty
    // each, 6 and 8 two in fifteen each, 7 and 9 one in fifteen each.
    const int a = draw(10);
    if (a <= 1) return draw(3) == 0 ? 7 : 6;
    const int c = draw(3);
    if (a >= 8) return c == 0 ? 9 : 8;
    return c == 0 ? 2 + draw(4) : draw(2);
}

bool dailyGiftDue(std::string_view giftDate, LocalTime now) {
    if (giftDate.empty()) return true;
    auto day = LocalTime::parseDate(giftDate);
    return !day || *day != now.date();
}

std::string playLimitOpenDate(LocalTime now, int days) { return now.date().addDays(days).dateText(); }

bool playLimited(std::string_view restrictionsDate, LocalTime now) {
    if (restrictionsDate.empty()) return false;
    auto day = LocalTime::parseDate(restrictionsDate);
    // A limit that opens tomorrow still holds at the exact moment of midnight and ends just after
    // it.
    return day && *day >= now;
}

bool reviewPromptDue(int reviewCheck, int room) {
    // A state of 2 matches neither case, so the prompt stops after a yes or a second refusal.
    return (reviewCheck == 0 && room == 3) || (reviewCheck == 1 && room == 5);
}

int reviewCheckAfter(int reviewCheck, bool yes) {
    if (yes) return 2;
    return reviewCheck == 0 ? 1 : 2;
}

bool reviewAnswerIsYes(int selectedStar) { return selectedStar >= 3 && selectedStar != 99; }

}  // namespace velmora::lobby_rules
